#pragma once

#include "core/paging/pagination.h"

#include <QList>
#include <functional>
#include <memory>
#include <type_traits>

// The shape of a paged screen state: its items.
template <typename Item> class IPagingState {
public:
    virtual ~IPagingState() = default;
    virtual QList<Item> items() const = 0;
};

namespace paging_detail {
template <typename Item, typename State> QList<Item> currentItems(const State& state) {
    if constexpr (std::is_base_of_v<IPagingState<Item>, State>) {
        return state.items();
    } else if constexpr (std::is_pointer_v<State>) {
        using Pointee = std::remove_cv_t<std::remove_pointer_t<State>>;
        if constexpr (std::is_polymorphic_v<Pointee>) {
            if (const auto* paged = dynamic_cast<const IPagingState<Item>*>(state))
                return paged->items();
        }
        return {};
    } else if constexpr (std::is_polymorphic_v<State>) {
        if (const auto* paged = dynamic_cast<const IPagingState<Item>*>(&state))
            return paged->items();
        return {};
    } else {
        return {};
    }
}
} // namespace paging_detail

// One paging step of a state holder: the current state's items (when it is a paged state of the
// same element type) followed by the new page, or whatever mergeItems makes of the two; the list
// has reached its end when the page brought nothing or its current page is not below the page count.
template <typename Item, typename State, typename NewState>
void handlePagingResult(
    const State& currentState, const std::function<void(NewState)>& emitState,
    const std::function<NewState(QList<Item> items, bool hasReachedMax, PaginationEntity page)>& build,
    const QList<Item>& newItems, const PaginationEntity& page,
    const std::function<QList<Item>(const QList<Item>& current, const QList<Item>& incoming)>& mergeItems =
        {}) {
    const QList<Item> current = paging_detail::currentItems<Item>(currentState);
    const bool hasReachedMax = newItems.isEmpty() || !(page.current < page.pages);
    QList<Item> result;
    if (mergeItems) {
        result = mergeItems(current, newItems);
    } else {
        result = current;
        result.append(newItems);
    }
    emitState(build(std::move(result), hasReachedMax, page));
}
