// The standard descriptors at start-up.  A program started with one of
// them closed would otherwise hand that number to the first file it opens
// (its signal pipe, muf.dat), and then read its own pipe as its input or
// write its screen into its own file.
#ifndef CONSOLE_DESCRIPTORS_H_
#define CONSOLE_DESCRIPTORS_H_

namespace hfpath {

// Bits of the result of OpenNullOntoClosedStandardDescriptors().
inline constexpr int kStdinWasClosed = 1 << 0;
inline constexpr int kStdoutWasClosed = 1 << 1;
inline constexpr int kStderrWasClosed = 1 << 2;

// Opens /dev/null onto each of descriptors 0, 1 and 2 that is closed, so
// that every file opened later lands above 2.  Returns which ones were
// closed.  Call first thing in main, before anything opens a file.
int OpenNullOntoClosedStandardDescriptors();

}  // namespace hfpath

#endif  // CONSOLE_DESCRIPTORS_H_
