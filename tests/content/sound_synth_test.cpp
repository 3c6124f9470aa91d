// The nine sounds made by code: each audible, within full scale and as long as its clip.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/SoundContent.hpp"
#include "content/SoundSynth.hpp"

namespace {

TEST(SoundSynth, EachOfTheNineClipsIsAnAudibleSoundWithinFullScale) {
    for (const char* clip :
         {"backgrod", "police", "slide", "coin", "rung", "Getitem", "UIclick", "PlayAgian", "newhighscore"}) {
        SCOPED_TRACE(clip);
        const core::AudioClipPtr c = content::soundClip(clip);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->sampleRate, content::kSynthRate);
        float peak = 0.0f;
        for (const float s : c->samples)
            peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << "not silence";
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(content::synthesiseSound("nothing", 0.5f), std::vector<float>(content::kSynthRate / 2, 0.0f));
}

} // namespace
