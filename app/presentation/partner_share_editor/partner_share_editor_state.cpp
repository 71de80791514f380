/*
 * Computes the set difference behind the editor's pending additions and removals, leaving both
 * inputs unchanged.
 */
#include "presentation/partner_share_editor/partner_share_editor_state.h"

OrderedIdSet PartnerShareEditorState::minus(const OrderedIdSet& a, const OrderedIdSet& b) {
    OrderedIdSet out;
    for (const qint64 id : a.inOrder())
        if (!b.contains(id))
            out.insert(id);
    return out;
}
