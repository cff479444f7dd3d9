#include "engine/collada/ResFile.h"

#include "engine/core/ruvArray.h"
#include "engine/core/ruvByteReader.h"
#include "engine/core/ruvMemory.h"

#include <cstring>

namespace ruv
{
namespace res
{

namespace
{

const u32 HEADER = 32;
const u32 ROOT_FIELD = 28;

bool goodTag(const u8* image) { return image[0] == 0x42 && image[1] == 0x52 && image[2] == 0x45 && image[3] == 0x53; }

u32 word(const u8* p) { return core::ByteReader(p, 4).le32(); }

void setWord(u8* p, u32 v) { core::putLE32(p, v); }

u16 flags(const u8* image) { return core::ByteReader(image + 6, 2).le16(); }

void setRelocated(u8* image) { core::putLE16(image + 6, flags(image) | File::RELOCATED); }

// Where a listed field may lie: the root field, or an aligned word of the data.
bool goodField(u64 field, u64 dataStart, u64 size)
{
	return field == ROOT_FIELD || (field >= dataStart && field % 4 == 0 && field + 4 <= size);
}

// A stored offset after conversion: null, or inside the data.
bool goodTarget(s64 target, u64 dataStart, u64 size)
{
	return target == 0 || (target >= static_cast<s64>(dataStart) && static_cast<u64>(target) < size);
}

} // namespace

File::~File() { release(); }

void File::release()
{
	if (Owned)
		delete[] Image;
	delete[] Table;
	Image = nullptr;
	Table = nullptr;
	Owned = false;
	Size = 0;
}

s32 File::Init()
{
	if (!Image || Size < HEADER)
		return Image && Size >= 4 && !goodTag(Image) ? -1 : -2;
	if (!goodTag(Image))
		return -1;
	const u64 n = word(Image + 16);
	const u64 dataStart = HEADER + 4 * n;
	// the table lies right behind the header, and its field says so (a first
	// relocation keeps it so); nothing is written before all of it checks out
	if (dataStart > Size || word(Image + 20) != HEADER)
		return -2;
	const u8* table = Image + HEADER;
	for (u64 i = 0; i < n; ++i)
	{
		const u64 field = word(table + 4 * i);
		if (!goodField(field, dataStart, Size))
			return -2;
		if (i >= 1 && !goodTarget(word(Image + field), dataStart, Size))
			return -2;
	}
	// offsets from the image start are the file's own offsets: the fields keep them
	if (!(flags(Image) & RELOCATED))
		setRelocated(Image);
	Valid = 1;
	return 0;
}

s32 File::Init(FileReader* reader)
{
	release();
	Valid = 0;
	if (!reader)
		return 2;
	const u64 size = reader->getSize();
	u8 header[HEADER];
	if (size < HEADER || size > MAX_SIZE || reader->read(header, HEADER) != HEADER)
		return 2;
	const u64 n = word(header + 16);
	const u64 t = 4 * n;
	if (HEADER + t > size)
		return 2;
	const u32 imageSize = static_cast<u32>(size - t);
	Image = new (EMH_DEFAULT) u8[imageSize];
	if (!Image)
		return 2;
	Owned = true;
	Size = imageSize;
	std::memcpy(Image, header, HEADER);
	core::array<u32> fields;
	if (n)
	{
		fields.set_used(static_cast<u32>(n));
		if (reader->read(fields.pointer(), static_cast<u32>(t)) != t)
			return 2;
	}
	if (reader->read(Image + HEADER, imageSize - HEADER) != imageSize - HEADER)
		return 2;
	if (!goodTag(Image))
		return 1;
	// bytes just read that claim to be relocated were not relocated here
	if (flags(Image) & RELOCATED)
		return 2;

	// The bytes behind the table moved down by t: offsets from the shift boundary
	// on move with them.
	const s64 boundary = static_cast<s64>(static_cast<s32>(word(header + 8))) + static_cast<s64>(t);
	auto convert = [&](u32 v) { return static_cast<s64>(v) < boundary ? static_cast<s64>(v) : static_cast<s64>(v) - static_cast<s64>(t); };

	// Check everything first; a field listed twice would be moved twice.
	// one bit per word of the image
	core::array<u32> seen;
	seen.set_used(imageSize / 128 + 1);
	std::memset(seen.pointer(), 0, seen.size() * sizeof(u32));

	for (u32 i = 0; i < n; ++i)
	{
		const s64 field = convert(fields[i]);
		if (field < 0 || !goodField(static_cast<u64>(field), HEADER, imageSize))
			return 2;
		fields[i] = static_cast<u32>(field);
		if (i == 0)
			continue;
		const u32 at = static_cast<u32>(field / 4), bit = 1u << (at % 32);
		u32& marks = seen[at / 32];
		if (marks & bit)
			return 2;
		marks |= bit;
		const u32 v = word(Image + field);
		if (v && !goodTarget(convert(v), HEADER, imageSize))
			return 2;
	}
	setRelocated(Image);
	for (u32 i = 1; i < n; ++i)
	{
		u8* field = Image + fields[i];
		const u32 v = word(field);
		if (v)
			setWord(field, static_cast<u32>(convert(v)));
	}
	// the table is gone; no field points at it
	setWord(Image + 20, 0);
	Valid = 1;
	return 0;
}

} // namespace res
} // namespace ruv
