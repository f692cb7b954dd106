// The darkness path and the grayline: how the sunrises and sunsets of the
// two ends of a path lie against each other in UT.
#ifndef MODEL_GRAYLINE_H_
#define MODEL_GRAYLINE_H_

#include "model/classic.h"

namespace hfpath {

// A gap of nearly a whole day is as close as its distance from 24 hours:
// the two times lie on either side of a UT midnight.
float FromWholeDay(float gap_hours);

// The comparison of the receiver's and the transmitter's sun; longitudes
// in degrees, West positive.  Not compared when either end has no sunrise
// or sunset.
GraylineReport CompareGrayline(const SunAtEnd& receiver,
                               const SunAtEnd& transmitter, float ReceiverLon,
                               float TransmitterLon);

}  // namespace hfpath

#endif  // MODEL_GRAYLINE_H_
