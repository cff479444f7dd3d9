#include "engine/device/CRuvFactory.h"
#include "engine/video/SVezirariCreationParameters.h"
#include "engine/device/VezirariDevice.h"
#include "engine/io/IFileSystem.h"
#include "engine/image/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "game/io/CustomFileSystem.h"
#include "game/io/CustomReadFile.h"
#include "game/io/FileSystemRiruPre.h"
#include "tests/game/support/GameContent.h"
#include "tests/support/GLTest.h"

#include <gtest/gtest.h>

#include <string>

using namespace ruv;

namespace
{

using kvtest::GameContent;
using kvtest::ResourceTableWriter;

// The game's file system in the engine, as the game's factory makes it.
class GameFileFactory : public CRuvFactory
{
public:
	io::IFileSystem* createFileSystem() override { return new CustomFileSystem(); }
};

// A 2x1 uncompressed true-colour TGA, top row first: a red and a blue pixel.
std::string tga()
{
	std::string s(18, '\0');
	s[2] = 2;
	s[12] = 2;
	s[14] = 1;
	s[16] = 24;
	s[17] = 0x20;
	return s + std::string("\x00\x00\xFF\xFF\x00\x00", 6);
}

class FileAdapterTest : public GameContent
{
protected:
	void SetUp() override
	{
		GameContent::SetUp();
		ResourceTableWriter t;
		t.add("data/tex/Wall.tga");
		t.add("data/tex/packed.tga");
		t.add("data/tex/missing.tga");
		t.add("data/mesh/hero.bdae");
		startTable(t);
		write("data/tex/Wall.tga", tga());
		writePacked("data/tex/packed.tga", tga());
		write("data/mesh/hero.bdae", "0123456789");
	}
};

VezirariDevice* makeDevice(video::E_DRIVER_TYPE type)
{
	SVezirariCreationParameters p;
	p.DriverType = type;
	p.WindowSize = core::dimension2d<s32>(320, 480);
	return createDeviceEx(p);
}

TEST_F(FileAdapterTest, ARealDeviceReadsImagesAsResources)
{
	GameFileFactory factory;
	VezirariDevice* device = makeDevice(video::EDT_NULL);
	ASSERT_NE(device, nullptr);
	ASSERT_NE(dynamic_cast<CustomFileSystem*>(device->getFileSystem()), nullptr);
	video::IVideoDriver* driver = device->getVideoDriver();
	for (const char* name : {"WALL.TGA", "Packed.Tga"})
	{
		video::IImage* image = driver->createImageFromFile(name);
		ASSERT_NE(image, nullptr) << name;
		EXPECT_EQ(image->getDimension(), core::dimension2d<s32>(2, 1)) << name;
		EXPECT_EQ(image->getPixel(0, 0).getRed(), 255u) << name;
		EXPECT_EQ(image->getPixel(1, 0).getBlue(), 255u) << name;
		image->drop();
	}
	for (const char* name : {"missing.tga", "unlisted.tga", "Textures/wall.tga"})
		EXPECT_EQ(driver->createImageFromFile(name), nullptr) << name;
	device->drop();
	CRuvFactory::s_instance = nullptr;
}

TEST_F(FileAdapterTest, TheGLDeviceMakesTexturesFromResources)
{
	GameFileFactory factory;
	VezirariDevice* device = makeDevice(video::EDT_OGLES1);
	if (!device)
	{
		CRuvFactory::s_instance = nullptr;
		if (kvtest::glRequired())
			FAIL() << "no OpenGL ES device";
		GTEST_SKIP() << "no OpenGL ES device";
	}
	video::IVideoDriver* driver = device->getVideoDriver();
	// the cache is keyed by bare name, so a folder in the name finds the resource too
	for (const char* name : {"WALL.TGA", "Packed.Tga", "Textures/wall.tga"})
	{
		video::ITexture* texture = driver->getTexture(name);
		ASSERT_NE(texture, nullptr) << name;
		EXPECT_EQ(texture->getOriginalSize(), core::dimension2d<s32>(2, 1)) << name;
	}
	EXPECT_EQ(driver->getTexture("missing.tga"), nullptr);
	device->drop();
	CRuvFactory::s_instance = nullptr;
}

TEST_F(FileAdapterTest, OpensBareNamesOfListedResourcesOnly)
{
	CustomFileSystem* fs = new CustomFileSystem();
	for (const char* refused : {"Textures/wall.tga", "tex\\wall.tga", "unlisted.tga", "missing.tga"})
		EXPECT_EQ(fs->createAndOpenFile(refused), nullptr) << refused;
	EXPECT_EQ(fs->createAndOpenFile((std::string(300, 'a') + ".tga").c_str()), nullptr);
	EXPECT_TRUE(loggedContaining("missing_tga"));

	io::IReadFile* file = fs->createAndOpenFile("HERO.BDAE");
	ASSERT_NE(file, nullptr);
	EXPECT_STREQ(file->getFileName(), "data/mesh/hero.bdae");
	EXPECT_EQ(file->getSize(), 10);
	char bytes[4] = {};
	EXPECT_TRUE(file->seek(6));
	EXPECT_EQ(file->read(bytes, 4), 4);
	EXPECT_EQ(std::string(bytes, 4), "6789");
	EXPECT_TRUE(file->seek(-4, true));
	EXPECT_EQ(file->getPos(), 6);
	// the stream's answer: no position before the start
	EXPECT_FALSE(file->seek(-1));
	file->drop();

	EXPECT_EQ(fs->getAbsolutePath("data/x/y.bdae"), core::stringc("y.bdae"));
	EXPECT_EQ(fs->getFileDir("data/x/y.bdae"), core::stringc(""));
	fs->drop();

	// a file made straight from an id whose file is absent is not open
	CustomReadFile missing(2);
	EXPECT_FALSE(missing.isOpen());
	EXPECT_EQ(missing.getSize(), 0);
	EXPECT_EQ(missing.read(bytes, 1), 0);
}

TEST_F(FileAdapterTest, ThePlatformFileSystemWorksInTheContentFolder)
{
	FileSystemRiruPre* fs = App->GetFileSystem();
	ASSERT_NE(fs, nullptr);
	EXPECT_EQ(std::string(fs->getResourcesPath()), Dir + "/");
	EXPECT_STREQ(fs->getRootPath(), fs->getSaveFilesPath());
	EXPECT_EQ(std::string(App->GetResourcePath("data/a.bin")), Dir + "/data/a.bin");
	EXPECT_TRUE(fs->isFileNewerThan("a", "b"));

	write("save.bin", "old contents");
	IFileStream* save = fs->openSavefile("save.bin");
	ASSERT_NE(save, nullptr);
	EXPECT_EQ(save->size(), 0u);
	EXPECT_EQ(save->write((const unsigned char*)"new", 3), 3u);
	save->seek(1);
	unsigned char b[2];
	EXPECT_EQ(save->read(b, 2), 2u);
	EXPECT_EQ(save->tell(), 3u);
	fs->closeFile(save);
	EXPECT_EQ(save, nullptr);
	fs->closeFile(save);

	IFileStream* res = fs->openResource("save.bin");
	ASSERT_NE(res, nullptr);
	EXPECT_EQ(res->size(), 3u);
	EXPECT_FALSE(res->canWrite());
	EXPECT_EQ(res->write((const unsigned char*)"x", 1), 0u);
	fs->closeFile(res);
	EXPECT_EQ(fs->openFile("absent.bin"), nullptr);
	// a joined path longer than the buffer is no file
	EXPECT_EQ(fs->openFile(std::string(300, 'a').c_str()), nullptr);
}

TEST_F(FileAdapterTest, OverlongContentFoldersAndResourcePathsAreCut)
{
	const std::string folder = "/" + std::string(400, 'f') + "/";
	std::snprintf(recieved_string, sizeof(recieved_string), "%s", folder.c_str());
	FileSystemRiruPre fs;
	EXPECT_EQ(std::string(fs.getResourcesPath()), folder.substr(0, FileSystemRiruPre::PathSize - 1));
	EXPECT_TRUE(loggedContaining("too long"));

	Logged().clear();
	const std::string name(600, 'n');
	EXPECT_EQ(std::string(App->GetResourcePath(name.c_str())).size(), (size_t)Application::PathBufferSize - 1);
	EXPECT_TRUE(loggedContaining("too long"));
}

} // namespace
