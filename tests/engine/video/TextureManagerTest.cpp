#include "engine/image/IImage.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/CTextureManager.h"

#include "tests/engine/video/TestTexture.h"
#include "tests/engine/video/gl/NativeTextureBuilder.h"
#include "tools/writers/ArchiveWriter.h"
#include "tests/engine/support/CapturingLogger.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

using namespace ruv;
using namespace ruv::video;

namespace
{
// A null driver whose device textures are plain named textures of the image's size,
// and whose native factory records what it was given.
class ManagerDriver : public CNullDriver
{
public:
	explicit ManagerDriver(io::IFileSystem* fs) : CNullDriver(fs, core::dimension2d<s32>(480, 320)) {}

	ITexture* createDeviceDependentTexture(IImage* image, const c8* name) override
	{
		++Created;
		if (image)
			LastFormat = image->getColorFormat();
		if (RefuseImages)
			return 0;
		const core::dimension2d<s32> size = image ? image->getDimension() : core::dimension2d<s32>(0, 0);
		return new ruvtest::TestTexture(name, size.width, size.height);
	}
	ITexture* createDeviceDependentNativeTextureFromFile(io::IReadFile* file, const c8* name, bool flag) override
	{
		++NativeCalls;
		NativePos = file->getPos();
		NativeFlag = flag;
		if (!NativeWorks)
			return 0;
		return new ruvtest::TestTexture(name, 4, 4);
	}

	int Created = 0;
	int NativeCalls = 0;
	long NativePos = -1;
	bool NativeFlag = false;
	bool NativeWorks = false;
	bool RefuseImages = false;
	ECOLOR_FORMAT LastFormat = ECF_UNKNOWN;
};

// 2x2 binary PPM: any loader-accepted image will do for the cache.
const std::string Ppm = std::string("P6 2 2 255\n") + std::string(12, '\x40');

class TextureManagerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		Fs = io::createFileSystem();
		Driver = new ManagerDriver(Fs);
		Manager = Driver->getTextureManager();
		ASSERT_NE(Manager, nullptr);
	}
	void TearDown() override
	{
		Driver->drop();
		Fs->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(Dir);
	}
	void write(const std::string& name, const std::string& bytes) { kvtest::writeFileBytes(Dir + "/" + name, bytes); }
	static std::string lower(std::string s)
	{
		for (char& c : s)
			if (c >= 'A' && c <= 'Z')
				c = (char)(c - 'A' + 'a');
		return s;
	}
	ITexture* add(const char* name)
	{
		ITexture* t = new ruvtest::TestTexture(name);
		Manager->addTexture(t);
		t->drop();
		return t;
	}

	std::string Dir;
	io::IFileSystem* Fs = 0;
	ManagerDriver* Driver = 0;
	CTextureManager* Manager = 0;
	kvtest::CapturingLogger Log;
};
} // namespace

TEST_F(TextureManagerTest, CachesByLowerCasedAbsolutePath)
{
	ASSERT_EQ(mkdir((Dir + "/Data").c_str(), 0755), 0);
	write("Data/Wall.PPM", Ppm);
	ITexture* t = Manager->getTexture("Data/Wall.PPM");
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(std::string(t->getName().c_str()), lower(Dir + "/Data/Wall.PPM"));
	EXPECT_TRUE(Log.contains("Loaded texture: " + Dir + "/Data/Wall.PPM", ELL_INFORMATION));
	EXPECT_EQ(1, t->getReferenceCount()); // the cache's own

	// the same file, and a path that differs only in letter case, come from the cache
	EXPECT_EQ(Manager->getTexture("Data/Wall.PPM"), t);
	EXPECT_EQ(Manager->getTexture((Dir + "/DATA/wall.ppm").c_str()), t);
	EXPECT_EQ(Driver->getTexture(core::stringc((Dir + "/Data/WALL.PPM").c_str())), t);
	EXPECT_EQ(Driver->Created, 1);
	EXPECT_EQ(Manager->getTextureCount(), 1u);
}

TEST_F(TextureManagerTest, FailuresAreLoggedAndNotCached)
{
	EXPECT_EQ(Manager->getTexture("missing.png"), nullptr);
	// the file system resolves only paths that exist
	EXPECT_TRUE(Log.contains("Could not open file of texture: missing.png", ELL_WARNING));

	write("noise.xyz", "this is not an image at all");
	for (int i = 0; i < 2; ++i)
	{
		Log.clear();
		EXPECT_EQ(Manager->getTexture("noise.xyz"), nullptr);
		EXPECT_TRUE(Log.contains("Could not load texture: " + Dir + "/noise.xyz", ELL_ERROR)) << i;
	}
	EXPECT_EQ(Manager->getTextureCount(), 0u);

	// an image the driver makes no texture of is still reported as loaded, then refused
	write("a.ppm", Ppm);
	Driver->RefuseImages = true;
	Log.clear();
	EXPECT_EQ(Manager->getTexture("a.ppm"), nullptr);
	EXPECT_TRUE(Log.contains("Loaded texture: " + Dir + "/a.ppm"));
	EXPECT_TRUE(Log.contains("Could not load texture: " + Dir + "/a.ppm", ELL_ERROR));
	EXPECT_EQ(Manager->getTextureCount(), 0u);
}

TEST_F(TextureManagerTest, NativeFilesGoToTheNativeFactoryFromTheirStart)
{
	kvtest::NativeTextureBuilder b;
	b.fillLevels();
	const std::vector<uint8_t> bytes = b.build();
	write("tex.png", std::string(bytes.begin(), bytes.end())); // content decides, not the extension

	EXPECT_EQ(Manager->getTexture("tex.png"), nullptr);
	EXPECT_EQ(Driver->NativeCalls, 1);
	EXPECT_EQ(Driver->NativePos, 0);
	EXPECT_EQ(Driver->Created, 0);
	EXPECT_TRUE(Log.contains("Could not load texture: " + Dir + "/tex.png", ELL_ERROR));
	for (const auto& line : Log.lines())
		EXPECT_EQ(line.text.find("Loaded texture"), std::string::npos) << line.text;

	Driver->NativeWorks = true;
	ITexture* t = Manager->getTexture("tex.png");
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(std::string(t->getName().c_str()), lower(Dir + "/tex.png"));
	EXPECT_FALSE(Driver->NativeFlag);
}

TEST_F(TextureManagerTest, OpenFileUsesItsOwnNameAndKeepsItOpen)
{
	write("Pic.ppm", Ppm);
	io::IReadFile* file = io::createReadFile("Pic.ppm");
	ASSERT_NE(file, nullptr);
	ITexture* t = Manager->getTexture(file, true);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(std::string(t->getName().c_str()), "pic.ppm"); // no full-path step
	EXPECT_EQ(Manager->getTexture(file, true), t);
	EXPECT_EQ(Driver->Created, 1);
	EXPECT_EQ(Manager->getTexture((io::IReadFile*)0, false), nullptr);

	kvtest::NativeTextureBuilder b;
	b.fillLevels();
	const std::vector<uint8_t> bytes = b.build();
	write("n.btex", std::string(bytes.begin(), bytes.end()));
	io::IReadFile* native = io::createReadFile("n.btex");
	ASSERT_NE(native, nullptr);
	EXPECT_EQ(Manager->getTexture(native, true), nullptr);
	EXPECT_TRUE(Driver->NativeFlag);
	EXPECT_TRUE(Log.contains("Could not load texture: n.btex", ELL_WARNING));
	EXPECT_EQ(native->getReferenceCount(), 1);
	native->drop();
	file->drop();
}

TEST_F(TextureManagerTest, LookupAndCacheRules)
{
	Manager->addTexture((ITexture*)0);
	EXPECT_EQ(Manager->getTextureCount(), 0u);
	EXPECT_EQ(Manager->findTexture("a"), nullptr);

	ITexture* c = add("c");
	ITexture* a = add("A"); // lower-cased by the texture itself
	ITexture* hi = add("\xC3\xA9t\xC3\xA9");
	EXPECT_EQ(Manager->getTextureByIndex(0), hi); // bytes from 0x80 sort first
	EXPECT_EQ(Manager->getTextureByIndex(1), a);
	EXPECT_EQ(Manager->getTextureByIndex(2), c);
	EXPECT_EQ(Manager->getTextureByIndex(3), nullptr);
	EXPECT_EQ(Manager->findTexture("A"), a);
	EXPECT_EQ(Manager->findTexture("C"), c);
	EXPECT_EQ(Manager->findTexture("b"), nullptr);
	EXPECT_EQ(Manager->findTexture(0), nullptr);

	// renaming re-sorts, and the new name is lower-cased so that it can be found
	Manager->renameTexture(c, "B");
	EXPECT_EQ(std::string(c->getName().c_str()), "b");
	EXPECT_EQ(Manager->findTexture("b"), c);
	EXPECT_EQ(Manager->findTexture("B"), c);
	EXPECT_EQ(Manager->getTextureByIndex(2), c);
	Manager->renameTexture(a, "z");
	EXPECT_EQ(Manager->getTextureByIndex(2), a);
	EXPECT_EQ(Manager->findTexture("z"), a);
	Manager->renameTexture(a, 0);
	EXPECT_EQ(Manager->findTexture(""), a);
	EXPECT_EQ(Manager->getTextureByIndex(0), a);
}

TEST_F(TextureManagerTest, RemovingDropsOncePerEntry)
{
	ITexture* t = new ruvtest::TestTexture("twice");
	Manager->addTexture(t);
	Manager->addTexture(t);
	add("other");
	EXPECT_EQ(t->getReferenceCount(), 3);
	Manager->removeTexture(t);
	EXPECT_EQ(t->getReferenceCount(), 1);
	EXPECT_EQ(Manager->getTextureCount(), 1u);
	EXPECT_EQ(Manager->findTexture("twice"), nullptr);
	EXPECT_NE(Manager->findTexture("other"), nullptr);
	Manager->removeTexture(0);
	t->drop();

	Manager->removeAllTextures();
	EXPECT_EQ(Manager->getTextureCount(), 0u);
	Manager->removeAllTextures();
	Manager->deleteAllTextures();
	EXPECT_EQ(Manager->getTextureCount(), 0u);
	add("again");
	EXPECT_NE(Manager->findTexture("again"), nullptr);
}

TEST_F(TextureManagerTest, AddsTexturesMadeFromImagesAndSizes)
{
	EXPECT_EQ(Manager->addTexture(core::dimension2d<s32>(8, 4), 0, ECF_R5G6B5), nullptr);
	ITexture* t = Manager->addTexture(core::dimension2d<s32>(8, 4), "Empty", ECF_R5G6B5);
	ASSERT_NE(t, nullptr);
	EXPECT_EQ(Driver->LastFormat, ECF_R5G6B5);
	EXPECT_EQ(t->getSize(), core::dimension2d<s32>(8, 4));
	EXPECT_EQ(Manager->findTexture("empty"), t);
	EXPECT_EQ(t->getReferenceCount(), 1);

	IImage* image = Driver->createImage(ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
	EXPECT_EQ(Manager->addTexture("img", (IImage*)0), nullptr);
	EXPECT_EQ(Manager->addTexture((const c8*)0, image), nullptr);
	ITexture* u = Manager->addTexture("img", image);
	ASSERT_NE(u, nullptr);
	EXPECT_EQ(Manager->findTexture("img"), u);
	Driver->RefuseImages = true;
	EXPECT_EQ(Manager->addTexture("none", image), nullptr);
	EXPECT_EQ(Manager->getTextureCount(), 2u);
	image->drop();
}
