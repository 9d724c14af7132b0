/*
 * Turns raw weights into shares of their running sum: weights 1 and 3 give 0.25 and 0.75. Shares
 * read before the last weight is set come out too large.
 */
#include "storage/ProgressWeights.h"

#include <cmath>

namespace Orvik::DataStorage {

void ProgressWeights::setWeight(const QString& name, double x)
{
    const double w = std::fabs(x);
    m_weights[name] = w;
    m_sum += w;
}

double ProgressWeights::fraction(const QString& name) const
{
    const auto it = m_weights.constFind(name);
    if (it == m_weights.constEnd())
        return 0.0;
    const double sum = m_sum == 0.0 ? 1.0 : m_sum;
    return *it / sum;
}

} // namespace Orvik::DataStorage
