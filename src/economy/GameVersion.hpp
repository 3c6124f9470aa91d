#pragma once
// The version of this build, as the store knows it: the settings file offers an update when it
// names a newer one.

struct GameVersion {
    static constexpr int Android_BuildNumber = 9;
};
