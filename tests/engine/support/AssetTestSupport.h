#ifndef KV_TESTS_ENGINE_ASSETTESTSUPPORT_H_INCLUDED
#define KV_TESTS_ENGINE_ASSETTESTSUPPORT_H_INCLUDED

// An asset file cache over a real file system in a fresh folder, with a driver
// whose textures load from real picture files; asset files come from BdaeWriter.

#include "engine/collada/CResFileManager.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/ArchiveWriter.h"
#include "tools/writers/BdaeWriter.h"
#include "tools/writers/PngWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <list>
#include <string>
#include <unistd.h>
#include <vector>

namespace kvtest
{

//! A good file cut after 1, 16 and 40 bytes, a third, a half, all but 4 and all but
//! 1 of its bytes, then followed by 4,096 bytes of 0xA5, then whole.
inline std::vector<std::vector<uint8_t>> cutAndOversized(const std::vector<uint8_t>& good)
{
	std::vector<std::vector<uint8_t>> inputs;
	for (size_t n : {size_t(1), size_t(16), size_t(40), good.size() / 3, good.size() / 2, good.size() - 4, good.size() - 1})
		inputs.emplace_back(good.begin(), good.begin() + (std::ptrdiff_t)n);
	std::vector<uint8_t> longer = good;
	longer.insert(longer.end(), 4096, 0xA5);
	inputs.push_back(longer);
	inputs.push_back(good);
	return inputs;
}

class AssetTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		FileSystem = new (ruv::EMH_DEFAULT) ruv::io::CFileSystem();
		Driver = new (ruv::EMH_DEFAULT) SoftwareTextureDriver(FileSystem, 64, 64);
		Cache = new (ruv::EMH_DEFAULT) ruv::collada::CResFileManager(nullptr);
		Cache->setServices(FileSystem, Driver);
	}
	void TearDown() override
	{
		if (Cache)
			Cache->drop();
		Driver->drop();
		FileSystem->drop();
		EXPECT_EQ(chdir("/"), 0);
		removeTree(Dir);
	}

	void writeFile(const std::string& name, const std::vector<uint8_t>& bytes)
	{
		writeFileBytes(Dir + "/" + name, std::string(bytes.begin(), bytes.end()));
	}
	//! A 2x2 picture of one colour.
	void writePicture(const std::string& name, uint8_t r = 255, uint8_t g = 0, uint8_t b = 0)
	{
		std::vector<uint8_t> pixels;
		for (int i = 0; i < 4; ++i)
			pixels.insert(pixels.end(), {r, g, b});
		writeFileBytes(Dir + "/" + name, writePng(2, 2, 2, pixels));
	}
	//! A read file over a 16-aligned copy of the bytes, which lives as long as the test.
	ruv::io::IReadFile* memoryFile(const std::vector<uint8_t>& bytes, const std::string& name)
	{
		Blocks.emplace_back((bytes.size() + 15) / 16 + 1);
		std::memcpy(Blocks.back().data(), bytes.data(), bytes.size());
		return ruv::io::createMemoryReadFile(Blocks.back().data(), static_cast<long>(bytes.size()), name.c_str(), false);
	}
	//! The last block made by memoryFile, as bytes.
	uint8_t* lastBlock() { return reinterpret_cast<uint8_t*>(Blocks.back().data()); }

	std::string Dir;
	ruv::io::IFileSystem* FileSystem = nullptr;
	SoftwareTextureDriver* Driver = nullptr;
	ruv::collada::CResFileManager* Cache = nullptr;

private:
	struct alignas(16) Block16
	{
		uint8_t b[16];
	};
	std::list<std::vector<Block16>> Blocks;
};

} // namespace kvtest

#endif
