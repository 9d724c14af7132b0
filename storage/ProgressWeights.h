#pragma once

#include <QMap>
#include <QString>

namespace Orvik::DataStorage {

// Named shares of a job: each phase gets a weight, and fraction() gives the
// share a phase covers, ready for ProgressData::beginPhase.
class ProgressWeights {
public:
    // Sets the weight to |x| and adds |x| to the sum; setting a name twice
    // counts it twice in the sum.
    void setWeight(const QString& name, double x);
    // The name the masking jobs use; the same as setWeight.
    void add(const QString& name, double x) { setWeight(name, x); }
    // The name's weight over the sum of weights (a sum of 0 counts as 1);
    // 0 for an unknown name.
    double fraction(const QString& name) const;

private:
    QMap<QString, double> m_weights;
    double m_sum = 0.0;
};

} // namespace Orvik::DataStorage
