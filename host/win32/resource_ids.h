// Ids of the program's resources (morvaine.rc), shared with the code.
#pragma once

#define MORVAINE_ICON_ID 1

#ifdef __cplusplus
namespace morvaine {
inline constexpr int kIconId = MORVAINE_ICON_ID;
}  // namespace morvaine
#endif
