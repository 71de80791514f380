/*
 * Converts the editor's arguments to and from the route's map, derives the mode and the starting
 * state from them, and computes the frame order after a drop.
 */
#include "presentation/memory_editor/memory_editor_state.h"

#include "presentation/workspace/family_id_value.h"

#include <algorithm>

MemoryEditorMode MemoryEditorArgs::mode() const {
    if (!memoryId)
        return MemoryEditorMode::create;
    return isUserCreated ? MemoryEditorMode::editOwn : MemoryEditorMode::forkServer;
}

MemoryEditorArgs MemoryEditorArgs::fromVariant(const QVariant& argument) {
    const QVariantMap map = argument.toMap();
    MemoryEditorArgs args;
    args.familyId = familyIdFromValue(map.value(QStringLiteral("familyId")));
    const QVariant memory = map.value(QStringLiteral("memoryId"));
    bool ok = false;
    // ok stays false for a null or invalid value and for text that is no number; these, zero and
    // negative ids leave memoryId absent, so mode() gives create.
    const qint64 id = memory.isValid() && !memory.isNull() ? memory.toLongLong(&ok) : 0;
    if (ok && id > 0)
        args.memoryId = id;
    args.isUserCreated = map.value(QStringLiteral("isUserCreated")).toBool();
    return args;
}

QVariantMap MemoryEditorArgs::toVariant() const {
    QVariantMap map;
    map.insert(QStringLiteral("familyId"), familyId ? double(*familyId) : 0.0);
    map.insert(QStringLiteral("memoryId"), memoryId ? QVariant(double(*memoryId)) : QVariant::fromValue(nullptr));
    map.insert(QStringLiteral("isUserCreated"), isUserCreated);
    return map;
}

MemoryEditorState MemoryEditorState::initial(const MemoryEditorArgs& args) {
    MemoryEditorState state;
    state.mode = args.mode();
    state.familyId = args.familyId;
    state.memoryId = args.memoryId;
    // Set before any load begins, so canSave() is false from the start for an existing memory.
    state.prefilling = args.memoryId.has_value();
    return state;
}

QSet<qint64> MemoryEditorState::frameIds() const {
    QSet<qint64> ids;
    ids.reserve(frames.size());
    for (const MediaFilePtr& frame : frames)
        ids.insert(frame->id);
    return ids;
}

MediaFileList reorderedFrames(const MediaFileList& frames, int oldIndex, int newIndex) {
    const int count = int(frames.size());
    if (oldIndex < 0 || oldIndex >= count)
        return frames;
    // Taking a row out moves the later ones up by one: in [A, B, C], 0 to 2 gives target 1 and [B,
    // A, C]. Past the end it is capped: 0 to 9 gives 8, then 2, so [B, C, A].
    const int target = std::max(0, newIndex > oldIndex ? newIndex - 1 : newIndex);
    MediaFileList next = frames;
    const MediaFilePtr moved = next.takeAt(oldIndex);
    next.insert(std::min(target, count - 1), moved);
    return next;
}
