/*
 * Tests how an icon job's row and artwork address are joined by a bar and split again, which job
 * texts are refused, and how SizedArtworkAddress swaps the 60x60bb size in an artwork address for
 * another.
 */
#include "app/icons/icon_job.h"

#include <gtest/gtest.h>

namespace {

TEST(IconJob, TheJobTextIsTheRowABarAndTheAddress) {
  EXPECT_EQ(IconJobText(7, "http://a/60x60bb.jpg"), "7|http://a/60x60bb.jpg");
  const std::optional<IconJob> job = ParseIconJob(IconJobText(12, "http://a/b.jpg"));
  ASSERT_TRUE(job);
  EXPECT_EQ(job->row, 12);
  EXPECT_EQ(job->artworkAddress, "http://a/b.jpg");
}

TEST(IconJob, JobTextsThatDoNotSplitIntoTwoPartsOrNameNoRowAreRefused) {
  for (const char* text :
       {"", "7", "7|http://a|b.jpg", "0|http://a", "-3|http://a", "x|http://a", "|http://a"}) {
    EXPECT_FALSE(ParseIconJob(text)) << text;
  }
  // An empty address is still a job; its download fails.
  EXPECT_TRUE(ParseIconJob("3|"));
}

TEST(SizedArtworkAddress, AsksForTheIconSizeWhereverTheAnswerSizeStands) {
  struct Case {
    const char* artwork;
    const char* sized;
  };
  // Every 60x60bb is replaced; any other spelling or size is left as it is.
  const Case cases[] = {
      {"http://a/thumb/60x60bb.jpg", "http://a/thumb/32x32bb.jpg"},
      {"http://a/60x60bb/x/60x60bb.png", "http://a/32x32bb/x/32x32bb.png"},
      // Exact and case-sensitive.
      {"http://a/60X60BB.jpg", "http://a/60X60BB.jpg"},
      {"http://a/100x100bb.jpg", "http://a/100x100bb.jpg"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SizedArtworkAddress(c.artwork), c.sized) << c.artwork;
  // Without a size the cases give 32x32bb; a size of 64 gives 64x64bb.
  EXPECT_EQ(SizedArtworkAddress("http://a/60x60bb.jpg", 64), "http://a/64x64bb.jpg");
}

}  // namespace
