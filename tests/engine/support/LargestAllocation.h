#ifndef KV_TESTS_LARGESTALLOCATION_H_INCLUDED
#define KV_TESTS_LARGESTALLOCATION_H_INCLUDED

// The largest single block allocated while a scope runs: readers that size a
// block by a count from the file show it here. Without the sanitizer's
// allocation hook, available() is false and tests skip.

#include "tests/support/WorkMeter.h"

namespace kvtest
{

class LargestAllocation
{
public:
	static bool available() { return AllocationMeter::available(); }
	//! The largest block so far in this scope.
	size_t bytes() const { return Meter.largest(); }

private:
	AllocationMeter Meter;
};

} // namespace kvtest

#endif
