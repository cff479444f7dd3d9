#ifndef KV_TESTS_SWF_ABC_TEST_SUPPORT_H_INCLUDED
#define KV_TESTS_SWF_ABC_TEST_SUPPORT_H_INCLUDED

// Byte-code files read as the DoABC loader reads them: from a tag of a
// stream, up to the tag's end.

#include "swf/base/ref_counted.h"
#include "swf/script/abc_def.h"
#include "tests/swf/support/MovieTestSupport.h"

#include <string>

namespace kvtest
{

//! Reads block as the rest of a DoABC tag; functions get m's player.
vqswf::smart_ptr<vqswf::abc_def> readAbcBlock(const std::string& block,
                                              vqswf::movie_definition_sub* m = nullptr);

//! Everything the log received, pieces joined.
std::string logText(const SwfLog& log);

} // namespace kvtest

#endif
