#include "engine/collada/ResFile.h"

#include "tools/writers/BdaeWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace ruv;

namespace
{

uint32_t peek32(const uint8_t* b, uint32_t at)
{
	uint32_t v;
	std::memcpy(&v, b + at, 4);
	return v;
}
void poke32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

class VectorReader : public res::FileReader
{
public:
	explicit VectorReader(const std::vector<uint8_t>& bytes, u32 claimed = 0)
		: Bytes(bytes), Pos(0), Claimed(claimed ? claimed : static_cast<u32>(bytes.size()))
	{
	}
	u32 read(void* buffer, u32 size) override
	{
		const u32 n = Pos + size <= Bytes.size() ? size : static_cast<u32>(Bytes.size() - Pos);
		std::memcpy(buffer, Bytes.data() + Pos, n);
		Pos += n;
		return n;
	}
	void seek(long position, bool relative) override { Pos = static_cast<u32>(relative ? Pos + position : position); }
	u32 getSize() override { return Claimed; }

private:
	const std::vector<uint8_t>& Bytes;
	u32 Pos;
	u32 Claimed;
};

// Relocates in place over a 4-aligned copy of the bytes.
struct InPlace
{
	explicit InPlace(const std::vector<uint8_t>& bytes) : Words((bytes.size() + 3) / 4)
	{
		std::memcpy(Words.data(), bytes.data(), bytes.size());
		File.Image = reinterpret_cast<u8*>(Words.data());
		File.Size = static_cast<u32>(bytes.size());
	}
	~InPlace() { File.Image = nullptr; }
	const uint8_t* bytes() const { return reinterpret_cast<const uint8_t*>(Words.data()); }

	std::vector<uint32_t> Words;
	res::File File;
};

kvtest::BdaeWriter sample()
{
	kvtest::BdaeWriter w;
	w.materials.push_back({"m0"});
	w.effects.push_back({"e0"});
	w.flags = 0x1234;
	return w;
}

TEST(ResFile, BothLoadsLeaveTheSameOffsetsAndKeepEntryZeroAndTheFlags)
{
	kvtest::BdaeWriter w = sample();
	const std::vector<uint8_t> bytes = w.build();
	const kvtest::BdaeWriter::Layout l = w.layout();

	InPlace place(bytes);
	ASSERT_EQ(0, place.File.Init());
	EXPECT_EQ(1, place.File.Valid);
	const uint8_t* a = place.bytes();
	EXPECT_EQ(0x8000u | 0x1234u, static_cast<u32>(a[6] | (a[7] << 8)));
	// in place the offsets are the file's own
	EXPECT_EQ(l.root, peek32(a, 28));
	EXPECT_STREQ("0,0,0,324", reinterpret_cast<const char*>(a + peek32(a, l.root)));
	EXPECT_EQ(w.entry0Value, peek32(a, l.entry0Field));

	std::vector<uint8_t> copy = bytes;
	VectorReader reader(copy);
	res::File loaded;
	ASSERT_EQ(0, loaded.Init(&reader));
	EXPECT_EQ(1, loaded.Valid);
	EXPECT_EQ(nullptr, loaded.Table);
	const u32 t = 4 * l.relocations;
	ASSERT_EQ(bytes.size() - t, loaded.Size);
	const uint8_t* b = loaded.Image;
	EXPECT_EQ(0x8000u | 0x1234u, static_cast<u32>(b[6] | (b[7] << 8)));
	// everything behind the table moved down by its size
	EXPECT_EQ(l.root - t, peek32(b, 28));
	EXPECT_STREQ("0,0,0,324", reinterpret_cast<const char*>(b + peek32(b, l.root - t)));
	EXPECT_EQ(w.entry0Value, peek32(b, l.entry0Field - t));
}

TEST(ResFile, AFileWithoutTableIsMarkedRelocated)
{
	std::vector<uint8_t> bytes(32 + 124 + 12, 0);
	std::memcpy(bytes.data(), "BRES", 4);
	poke32(bytes, 20, 32);
	poke32(bytes, 28, 32);
	poke32(bytes, 32, 32 + 124);
	std::memcpy(&bytes[32 + 124], "0,0,0,324", 10);
	InPlace place(bytes);
	ASSERT_EQ(0, place.File.Init());
	EXPECT_EQ(0x80, place.bytes()[7]);
	VectorReader reader(bytes);
	res::File loaded;
	ASSERT_EQ(0, loaded.Init(&reader));
	EXPECT_EQ(0x80, loaded.Image[7]);
	EXPECT_EQ(32u, peek32(loaded.Image, 28));
}

TEST(ResFile, RelocatingTwiceInPlaceChangesNoByte)
{
	const std::vector<uint8_t> bytes = sample().build();
	InPlace place(bytes);
	ASSERT_EQ(0, place.File.Init());
	const std::vector<uint8_t> once(place.bytes(), place.bytes() + bytes.size());
	ASSERT_EQ(0, place.File.Init());
	EXPECT_EQ(once, std::vector<uint8_t>(place.bytes(), place.bytes() + bytes.size()));
}

TEST(ResFile, CopyingLoadShiftsOffsetsFromTheBoundaryOn)
{
	kvtest::BdaeWriter w = sample();
	std::vector<uint8_t> bytes = w.build();
	const kvtest::BdaeWriter::Layout l = w.layout();
	const u32 t = 4 * l.relocations;
	const u32 b = 32 + t;
	// the root's version field is listed; store b - 1, then b, in it
	for (u32 stored : {b - 1, b})
	{
		poke32(bytes, l.root, stored);
		VectorReader reader(bytes);
		res::File loaded;
		ASSERT_EQ(0, loaded.Init(&reader));
		EXPECT_EQ(stored == b ? b - t : b - 1, peek32(loaded.Image, l.root - t)) << stored;
	}
}

TEST(ResFile, BadFilesAreRefusedBeforeAByteChanges)
{
	kvtest::BdaeWriter w = sample();
	const std::vector<uint8_t> good = w.build();
	const kvtest::BdaeWriter::Layout l = w.layout();
	const u32 lastEntry = 32 + 4 * (l.relocations - 1);
	struct Case
	{
		const char* what;
		void (*patch)(std::vector<uint8_t>&, const kvtest::BdaeWriter::Layout&, u32);
		s32 inPlace, copying;
	};
	const Case cases[] = {
		{"tag", [](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32) { b[3] = 'T'; }, -1, 1},
		{"count past the end",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32) { poke32(b, 16, 0x40000000u); }, -2, 2},
		{"huge count",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32) { poke32(b, 16, 0xFFFFFFFFu); }, -2, 2},
		{"entry outside",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32 e) { poke32(b, e, 0x7FFFFFF0u); }, -2, 2},
		{"entry in the header",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32 e) { poke32(b, e, 16); }, -2, 2},
		{"entry not aligned",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32 e) { poke32(b, e, peek32(b.data(), e) + 1); },
			-2, 2},
		{"offset outside",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32 e) {
				poke32(b, peek32(b.data(), e), static_cast<u32>(b.size()) + 64);
			},
			-2, 2},
		{"offset into the header",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout& l, u32) { poke32(b, 28, 8); }, -2, 2},
		{"field listed twice",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32 e) { poke32(b, e, peek32(b.data(), e - 4)); },
			0, 2},
		{"claims to be relocated",
			[](std::vector<uint8_t>& b, const kvtest::BdaeWriter::Layout&, u32) { b[7] |= 0x80; }, 0, 2},
	};
	for (const Case& c : cases)
	{
		std::vector<uint8_t> bytes = good;
		c.patch(bytes, l, lastEntry);
		InPlace place(bytes);
		EXPECT_EQ(c.inPlace, place.File.Init()) << c.what;
		if (c.inPlace != 0)
		{
			EXPECT_EQ(0, place.File.Valid) << c.what;
			EXPECT_EQ(0, std::memcmp(bytes.data(), place.bytes(), bytes.size())) << c.what;
		}
		VectorReader reader(bytes);
		res::File loaded;
		EXPECT_EQ(c.copying, loaded.Init(&reader)) << c.what;
		EXPECT_EQ(c.copying == 0 ? 1 : 0, loaded.Valid) << c.what;
	}
}

TEST(ResFile, CutAndOversizedFilesAreRefused)
{
	const std::vector<uint8_t> good = sample().build();
	for (size_t size : {size_t(0), size_t(3), size_t(31), size_t(40), good.size() / 2, good.size() - 1})
	{
		std::vector<uint8_t> cut(good.begin(), good.begin() + size);
		VectorReader reader(cut);
		res::File loaded;
		EXPECT_NE(0, loaded.Init(&reader)) << size;
		if (size >= 4)
		{
			InPlace place(cut);
			EXPECT_NE(0, place.File.Init()) << size;
		}
	}
	// a reader that claims more than it delivers
	VectorReader liar(good, static_cast<u32>(good.size() + 100));
	res::File loaded;
	EXPECT_EQ(2, loaded.Init(&liar));
}

} // namespace
