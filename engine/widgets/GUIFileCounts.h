#ifndef RUV_WIDGETS_GUIFILECOUNTS_H_INCLUDED
#define RUV_WIDGETS_GUIFILECOUNTS_H_INCLUDED

#include "engine/core/ruvTypes.h"

namespace ruv
{
namespace gui
{

// GUI files are outside input: the item, column and row counts they give drive
// allocation loops, so they are capped far above what real files hold.
const s32 MaxFileItems = 65536;
const s32 MaxFileColumns = 1024;
const s64 MaxFileCells = 1048576;
//! Tab numbers beyond it would append that many empty slots.
const s32 MaxTabNumber = 4096;

//! A count read from a GUI file: negative reads 0, anything above cap reads cap.
inline u32 fileCount(s32 count, s32 cap) { return count < 0 ? 0u : static_cast<u32>(count > cap ? cap : count); }

//! A count of items read from a GUI file, also bounded by the attributes its element
//! holds: each item a saved file holds writes at least one attribute, so a larger
//! count names items the file's bytes do not hold, and a tiny file would build a
//! list of the full cap.
inline u32 fileCount(s32 count, s32 cap, s32 held) { return fileCount(count, held < cap ? held : cap); }

} // namespace gui
} // namespace ruv

#endif
