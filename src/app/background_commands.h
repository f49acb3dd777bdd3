// The File and View commands of the background and static spectra: LoadBackground n,
// SaveAndLoadBackground, ClearBackground, SaveAndCopyToStatic, LoadStatic, CopyToStatic,
// ShowStatic on|off, ShowBackgroundSubtracted on|off and SmoothBackground on|off.
#pragma once

namespace mca {

class Application;

inline constexpr const char* kBackgroundOpenTitle = "Load Spectrum as Background";
inline constexpr const char* kStaticOpenTitle = "Load Spectrum to Static";

void registerBackgroundCommands(Application& app);

}  // namespace mca
