/*
 * Helpers for benchmarks: a quantile picked by index and a depth-first search by object name.
 */
#include "bench_figures.h"

#include <algorithm>

double percentile(QList<double> values, double q) {
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    // Ten values at q 0.5 give index 5; the min keeps q 1 on the last.
    return values.at(std::min<qsizetype>(values.size() - 1, qsizetype(q * double(values.size()))));
}

QQuickItem* findItem(QQuickItem* root, const QString& name) {
    if (root->objectName() == name)
        return root;
    for (QQuickItem* child : root->childItems())
        if (QQuickItem* found = findItem(child, name))
            return found;
    return nullptr;
}
