/*
 * Keeps the step index between 0 and the last step, and signals only real changes.
 */
#include "presentation/tutorial/tutorial_cubit.h"

#include <algorithm>

void TutorialCubit::setCount(int count) {
    if (count == m_count)
        return;
    m_count = count;
    // Shrinking to 3 steps moves index 4 to 2; the inner max keeps the bounds valid when the count
    // is 0.
    m_index = std::clamp(m_index, 0, std::max(0, m_count - 1));
    emit stateChanged();
}

void TutorialCubit::goTo(int index) {
    const int clamped = std::clamp(index, 0, std::max(0, m_count - 1));
    if (clamped == m_index)
        return;
    m_index = clamped;
    emit stateChanged();
}
