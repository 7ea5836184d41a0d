#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "device/linux_mounts.h"

namespace {

const char kMountInfo[] =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "30 22 8:17 / /media/user/CARD\\040READER rw,nosuid shared:5 master:2 - vfat /dev/sdb1 rw\n"
    "31 22 0:45 / /mnt/virtual rw,nosuid,nodev - fuse.holvin-sim holvin-sim rw,user_id=0\n"
    "32 22 0:46 / /run/user/1000/gvfs rw shared:7 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "33 22 8:33 / /media/a rw - vfat /dev/sdc1 rw\n"
    "34 22 0:21 / /dev/shm rw shared:3 - tmpfs tmpfs rw\n"
    "35 22 8:48 / /srv/backup rw - ext4 /dev/sdd rw\n"
    "not a mount line\n"
    "36 22 8:33 / /media/a rw - vfat /dev/sdc1 rw\n";

TEST(MountInfo, ParsesFieldsAroundTheOptionalOnes) {
  const std::vector<MountEntry> mounts = parseMountInfo(kMountInfo);
  ASSERT_EQ(mounts.size(), 8u);
  EXPECT_EQ(mounts[1].major, 8u);
  EXPECT_EQ(mounts[1].minor, 17u);
  EXPECT_EQ(mounts[1].mountPoint, "/media/user/CARD READER");
  EXPECT_EQ(mounts[1].fsType, "vfat");
  EXPECT_EQ(mounts[1].source, "/dev/sdb1");
  EXPECT_EQ(mounts[2].fsType, "fuse.holvin-sim");
  EXPECT_EQ(mounts[2].major, 0u);
}

TEST(MountInfo, CandidatesAreRemovableMediaAndTheVirtualReaderSorted) {
  const std::set<std::pair<unsigned, unsigned>> removable{{8, 17}, {8, 33}};
  const auto isRemovable = [&](unsigned major, unsigned minor) {
    return removable.count({major, minor}) > 0;
  };
  const std::vector<std::string> expected{"/media/a", "/media/user/CARD READER", "/mnt/virtual"};
  EXPECT_EQ(readerCandidateMounts(parseMountInfo(kMountInfo), isRemovable), expected);
}

}  // namespace
