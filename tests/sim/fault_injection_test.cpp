// The fault plan of the virtual reader: when batches fail, reads come back
// short or fail, and when the reader vanishes or stops answering.

#include <gtest/gtest.h>

#include <string>

#include "sim/fault_injection.h"

namespace {

using Read = sim::FaultInjector::Read;

// Runs a script of operations ('b' batch, 'r' read) and writes what each
// met: 'f' failing batch, 'b' good batch, 'r' whole read, 's' short, 'x'
// failed read, 'V' once the reader has vanished, 'H' once it has
// stopped answering and 'P' while it pauses ('g' resumes it).
std::string run(const sim::FaultPlan& plan, const std::string& script) {
  sim::FaultInjector faults(plan);
  std::string out;
  for (char op : script) {
    if (op == 'g') {
      faults.resume();
      continue;
    }
    if (op == 'b') {
      out += faults.batchFails() ? 'f' : 'b';
    } else {
      const Read read = faults.nextRead();
      out += read == Read::Whole ? 'r' : read == Read::Short ? 's' : 'x';
    }
    if (faults.vanished()) out += 'V';
    if (faults.hung()) out += 'H';
    if (faults.paused()) out += 'P';
  }
  return out;
}

TEST(FaultInjector, PlansTakeEffectAfterTheirCount) {
  struct Case {
    const char* what;
    sim::FaultPlan plan;
    const char* script;
    const char* expected;
  };
  sim::FaultPlan none;
  sim::FaultPlan writes;
  writes.failBatchesAfter = 2;
  sim::FaultPlan shortReads;
  shortReads.shortReadsAfter = 1;
  sim::FaultPlan failReads;
  failReads.failReadsAfter = 0;
  sim::FaultPlan both;
  both.shortReadsAfter = 1;
  both.failReadsAfter = 2;
  sim::FaultPlan vanish;
  vanish.vanishAfter = 3;
  sim::FaultPlan hang;
  hang.hangAfter = 2;
  sim::FaultPlan pause;
  pause.pausesAfter = {1};
  sim::FaultPlan pauses;
  pauses.pausesAfter = {0, 2};
  const Case cases[] = {
      {"nothing planned", none, "brbrr", "brbrr"},
      {"batches after the first two fail; reads are counted apart", writes, "brbrbb", "brbrff"},
      {"reads after the first come back short", shortReads, "rbrr", "rbss"},
      {"every read fails", failReads, "rr", "xx"},
      {"failing wins over short", both, "rrrr", "rsxx"},
      {"gone after three operations of any kind", vanish, "brbrr", "brbrVrV"},
      {"silent after two operations of any kind", hang, "rbr", "rbrH"},
      {"one pause after an operation of any kind, then answers again", pause, "rbgrb", "rbPrb"},
      {"a pause at each count, each ended on its own", pauses, "rgbrgb", "rPbrPb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(run(c.plan, c.script), c.expected);
  }
}

}  // namespace
