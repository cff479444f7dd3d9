#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/SColladaRecords.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/video/ITexture.h"

#include "tests/engine/support/AssetTestSupport.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/LargestAllocation.h"
#include "tests/support/WorkMeter.h"

#include <cstddef>
#include <cstring>
#include <sys/stat.h>

using namespace ruv;
using namespace ruv::collada;

namespace
{

class ResFileManagerTest : public kvtest::AssetTest
{
protected:
	// one material of an effect whose diffuse is the texture of image 0
	static kvtest::BdaeWriter textured(const std::string& picture)
	{
		kvtest::BdaeWriter w;
		w.images.push_back({"img0", picture});
		kvtest::BdaeWriter::Effect e;
		e.id = "fx0";
		e.images = {0};
		e.samplers = {0};
		e.diffuse.kind = 1;
		e.diffuse.textures.push_back({0});
		w.effects.push_back(e);
		w.materials.push_back({"mat0"});
		return w;
	}
	CResFile* load(const std::string& name) { return Cache->get(name.c_str(), true); }
};

TEST_F(ResFileManagerTest, NamesOfOnePathShareOneFileAndUnknownNamesAreNotRead)
{
	writeFile("a.bdae", textured("").build());
	ASSERT_EQ(0, mkdir((Dir + "/sub").c_str(), 0755));
	CResFile* a = load("a.bdae");
	ASSERT_NE(nullptr, a);
	EXPECT_EQ(a, load("sub/../a.bdae"));
	EXPECT_EQ(a, Cache->get(static_cast<CResFile*>(nullptr), "a.bdae", false));
	EXPECT_EQ(nullptr, Cache->get("missing.bdae", false));
	EXPECT_EQ(1u, Cache->getFileCount());
	EXPECT_EQ(nullptr, Cache->load("a.bdae", true));
	EXPECT_EQ(nullptr, load("missing.bdae"));
}

TEST_F(ResFileManagerTest, UnloadAnswersByHoldersAndForce)
{
	writeFile("a.bdae", textured("").build());
	CColladaDatabase db("a.bdae", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, db.getResFile());
	EXPECT_EQ(2, Cache->unload("a.bdae"));
	EXPECT_EQ(1, Cache->unload("a.bdae", true));
	EXPECT_EQ(3, Cache->unload("a.bdae"));
	// the handle keeps a working file that is no longer found by name
	EXPECT_STREQ("0,0,0,324", db.getVersion());
	EXPECT_EQ(nullptr, Cache->get("a.bdae", false));

	CColladaDatabase other("a.bdae", &CColladaDatabase::DefaultFactory);
	EXPECT_EQ(2, Cache->unload(other.getRoot()));
	EXPECT_EQ(3, Cache->unload(static_cast<const SCollada*>(nullptr)));
	EXPECT_EQ(0, Cache->unloadAll());
}

TEST_F(ResFileManagerTest, TheLastHandleUnloadsTheFileAndTheTexturesOnlyItUsed)
{
	writePicture("red.png");
	writePicture("green.png", 0, 255, 0);
	writeFile("a.bdae", textured("red.png").build());
	writeFile("b.bdae", textured("green.png").build());
	// a texture the application holds stays
	video::ITexture* green = Driver->getTexture("green.png");
	ASSERT_NE(nullptr, green);
	green->grab();
	{
		CColladaDatabase a("a.bdae", &CColladaDatabase::DefaultFactory);
		CColladaDatabase b("b.bdae", &CColladaDatabase::DefaultFactory);
		ASSERT_NE(nullptr, a.getTexture(a.getImage(0)->Texture));
		EXPECT_EQ(green, b.getTexture(b.getImage(0)->Texture));
		EXPECT_EQ(2u, Driver->getTextureCount());
		{
			CColladaDatabase copy(a);
		}
		EXPECT_EQ(2u, Cache->getFileCount());
	}
	EXPECT_EQ(0u, Cache->getFileCount());
	EXPECT_EQ(1u, Driver->getTextureCount());
	EXPECT_EQ(green, Driver->getTextureByIndex(0));
	green->drop();

	Cache->setAutoUnload(false);
	{
		CColladaDatabase a("a.bdae", &CColladaDatabase::DefaultFactory);
	}
	EXPECT_EQ(1u, Cache->getFileCount());
	EXPECT_EQ(1, Cache->unloadAll());
}

TEST_F(ResFileManagerTest, TexturesComeFromTheFolderTheBareNameOrTheSourcesExternalBuffer)
{
	ASSERT_EQ(0, mkdir((Dir + "/assets").c_str(), 0755));
	writePicture("assets/near.png");
	writePicture("bare.png");
	kvtest::BdaeWriter w = textured("near.png");
	w.images.push_back({"img1", "bare.png"});
	w.images.push_back({"img2", "inside.png"});
	w.images.push_back({"img3", "nowhere.png"});
	writeFile("assets/a.bdae", w.build());
	CColladaDatabase db("assets/a.bdae", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, db.getResFile());
	EXPECT_NE(nullptr, db.getTexture(db.getImage(0)->Texture));
	EXPECT_NE(nullptr, db.getTexture(db.getImage(1)->Texture));
	EXPECT_EQ(nullptr, db.getTexture(db.getImage(2)->Texture));

	// a source that carries its pictures
	struct Carrier : public io::CMemoryReadFile
	{
		Carrier(void* m, long n, const std::string& picture)
			: io::CMemoryReadFile(m, n, "carried.bdae", false), Picture(picture)
		{
		}
		void* getExternalBuffer(const c8* name, long* size) override
		{
			if (std::string(name) != "inside.png")
				return nullptr;
			*size = static_cast<long>(Picture.size());
			return &Picture[0];
		}
		std::string Picture;
	};
	std::vector<uint8_t> bytes = w.build();
	std::vector<uint8_t> pixels(12, 200);
	Carrier* carrier = new Carrier(bytes.data(), static_cast<long>(bytes.size()), kvtest::writePng(2, 2, 2, pixels));
	CColladaDatabase carried(carrier, &CColladaDatabase::DefaultFactory);
	carrier->drop();
	EXPECT_NE(nullptr, carried.getTexture(carried.getImage(2)->Texture));
	EXPECT_EQ(nullptr, carried.getTexture(carried.getImage(3)->Texture));
}

TEST_F(ResFileManagerTest, AnInMemoryBufferPostProcessedBeforeOnlyGetsItsTexturesAgain)
{
	writePicture("red.png");
	const std::vector<uint8_t> bytes = textured("red.png").build();
	io::IReadFile* file = memoryFile(bytes, "mem.bdae");
	CResFile* first = Cache->get(file, true, true);
	ASSERT_NE(nullptr, first);
	ASSERT_TRUE(first->isInPlace());
	Ref effect = 0;
	Cache->setAutoUnload(false);
	{
		const CColladaDatabase held(first, &CColladaDatabase::DefaultFactory);
		effect = held.getMaterial(0)->Effect;
	}
	Cache->setAutoUnload(true);
	EXPECT_EQ(first->root()->Effects.Data, effect);
	EXPECT_EQ(0, Cache->unload("mem.bdae"));
	EXPECT_EQ(0u, Driver->getTextureCount());

	CResFile* again = Cache->get(file, true, true);
	ASSERT_NE(nullptr, again);
	CColladaDatabase db(again, &CColladaDatabase::DefaultFactory);
	EXPECT_EQ(effect, db.getMaterial(0)->Effect);
	EXPECT_NE(nullptr, db.getTexture(db.getImage(0)->Texture));
	file->drop();

	// the same bytes in a buffer this cache never processed are refused
	std::vector<uint8_t> processed(lastBlock(), lastBlock() + bytes.size());
	io::IReadFile* stranger = memoryFile(processed, "stranger.bdae");
	EXPECT_EQ(nullptr, Cache->get(stranger, true, true));
	EXPECT_EQ(nullptr, Cache->get(stranger, true, false));
	stranger->drop();
}

TEST_F(ResFileManagerTest, AnotherVersionLoadsWithWarningsOrIsRefused)
{
	kvtest::CapturingLogger log;
	kvtest::BdaeWriter w = textured("");
	w.version = "0,0,0,300";
	writeFile("old.bdae", w.build());
	ASSERT_NE(nullptr, load("old.bdae"));
	EXPECT_TRUE(log.contains("- Error - Collada binary version check failed -----", ELL_WARNING));
	EXPECT_TRUE(log.contains("- The file will be loaded\t\t\t\t\t\t\t -", ELL_WARNING));
	EXPECT_EQ(1, Cache->unloadAll());

	CColladaDatabase::VersionCheckBehavior = 1;
	EXPECT_EQ(nullptr, load("old.bdae"));
	EXPECT_TRUE(log.contains("- The file won't be loaded\t\t\t\t\t\t\t -", ELL_ERROR));
	EXPECT_EQ(0u, Cache->getFileCount());
	CColladaDatabase::VersionCheckBehavior = 0;
}

TEST_F(ResFileManagerTest, AHandleOutlivingTheCacheOnlyDropsItsFile)
{
	writeFile("a.bdae", textured("").build());
	CColladaDatabase* db = new CColladaDatabase("a.bdae", &CColladaDatabase::DefaultFactory);
	ASSERT_NE(nullptr, db->getResFile());
	EXPECT_EQ(Cache, CResFileManager::s_Inst);
	Cache->drop();
	Cache = nullptr;
	EXPECT_EQ(nullptr, CResFileManager::s_Inst);
	EXPECT_STREQ("0,0,0,324", db->getVersion());
	delete db;
}

TEST_F(ResFileManagerTest, ATextureFreedElsewhereIsNotReadWhenTheFileGoes)
{
	writePicture("red.png");
	writeFile("a.bdae", textured("red.png").build());
	{
		CColladaDatabase db("a.bdae", &CColladaDatabase::DefaultFactory);
		ASSERT_NE(nullptr, db.getTexture(db.getImage(0)->Texture));
		// the driver lets go of it: the file's reference is the last
		Driver->removeAllTextures();
	}
	EXPECT_EQ(0u, Cache->getFileCount());
}

} // namespace

TEST_F(ResFileManagerTest, RecordsSharingOneListAreRefusedWithoutAWriteListPerRecord)
{
	if (!kvtest::LargestAllocation::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// 100 animations; the first has 20,000 samplers, and the others are then made to
	// name the same sampler list: its words would be converted once per animation
	const uint32_t animations = 100, samplers = 20000;
	kvtest::BdaeWriter w;
	for (uint32_t i = 0; i < animations; ++i)
	{
		kvtest::BdaeWriter::Animation a;
		a.id = "a" + std::to_string(i);
		a.target = "t";
		a.sources = {kvtest::BdaeWriter::Source::times({0, 100}), kvtest::BdaeWriter::Source::floats({0, 1})};
		a.samplers = {kvtest::BdaeWriter::Sampler{1, 0, 1}};
		w.animations.push_back(a);
	}
	w.animations[0].samplers.resize(samplers, kvtest::BdaeWriter::Sampler{1, 0, 1});
	std::vector<uint8_t> bytes = w.build();
	writeFile("own.bdae", bytes);
	ASSERT_NE(nullptr, load("own.bdae"));

	auto word = [&](size_t at) { return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8 | (uint32_t)bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24; };
	auto setWord = [&](size_t at, uint32_t v) {
		for (int b = 0; b < 4; ++b)
			bytes[at + b] = (uint8_t)(v >> (8 * b));
	};
	const uint32_t library = word(word(28) + offsetof(SCollada, Animations) + offsetof(SLibrary, Data));
	const uint32_t first = library;
	for (uint32_t i = 1; i < animations; ++i)
	{
		const uint32_t at = library + i * (uint32_t)sizeof(SAnimation);
		setWord(at + offsetof(SAnimation, SamplerCount), samplers);
		setWord(at + offsetof(SAnimation, Samplers), word(first + offsetof(SAnimation, Samplers)));
	}
	writeFile("shared.bdae", bytes);
	size_t largest = 0;
	{
		kvtest::LargestAllocation watch;
		EXPECT_EQ(nullptr, load("shared.bdae"));
		largest = watch.bytes();
	}
	EXPECT_EQ(1u, Cache->getFileCount());
	// the plan lists each word of the image once at most
	EXPECT_LT(largest, 16 * bytes.size()) << "for a file of " << bytes.size() << " bytes";
}

TEST_F(ResFileManagerTest, NodesSharingOneInstanceListAreCheckedInTimeLinearInTheFile)
{
	// nodes all made to name the light instances of the first, and the first node's long
	// name: the check looks at each instance and text once, and the file loads as before.
	// Checking the list and the name again per node took time in nodes x instances: the
	// file of many nodes over a long list takes about the CPU time of many nodes over a
	// list of one and of one node over the long list together
	auto word = [](const std::vector<uint8_t>& bytes, size_t at) {
		return (uint32_t)bytes[at] | (uint32_t)bytes[at + 1] << 8 | (uint32_t)bytes[at + 2] << 16 | (uint32_t)bytes[at + 3] << 24;
	};
	auto setWord = [](std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
		for (int b = 0; b < 4; ++b)
			bytes[at + b] = (uint8_t)(v >> (8 * b));
	};
	struct Shared
	{
		std::vector<uint8_t> bytes;
		//! where the first node's record starts
		uint32_t first;
	};
	auto shared = [&](uint32_t nodes, uint32_t instances, size_t name) {
		kvtest::BdaeWriter w;
		w.lights.push_back({"l"});
		std::vector<kvtest::BdaeWriter::Node> list(nodes);
		kvtest::BdaeWriter::Instance light;
		light.type = 4;
		light.url = "#l";
		for (kvtest::BdaeWriter::Node& n : list)
		{
			n.name = "x";
			n.instances.push_back(light);
		}
		list[0].instances.resize(instances, light);
		list[0].name = std::string(name, 'n');
		w.withScene(list);
		Shared out{w.build(), 0};
		std::vector<uint8_t>& bytes = out.bytes;
		const uint32_t scene =
			word(bytes, word(bytes, 28) + offsetof(SCollada, VisualScenes) + offsetof(SLibrary, Data));
		EXPECT_EQ(word(bytes, scene + offsetof(SVisualScene, NodeCount)), nodes);
		out.first = word(bytes, scene + offsetof(SVisualScene, Nodes));
		for (uint32_t i = 1; i < nodes; ++i)
		{
			const uint32_t at = out.first + i * (uint32_t)sizeof(SNode);
			setWord(bytes, at + offsetof(SNode, InstanceCount), instances);
			for (size_t field : {offsetof(SNode, Instances), offsetof(SNode, Name)})
				setWord(bytes, at + field, word(bytes, out.first + field));
		}
		return out;
	};
	const uint32_t nodes = 6000, instances = 60000;
	const size_t name = 100000;
	const Shared files[3] = {shared(nodes, 1, 1), shared(1, instances, name), shared(nodes, instances, name)};
	double seconds[3];
	CResFile* file = nullptr;
	for (int i = 0; i < 3; ++i)
	{
		const std::string path = "shared" + std::to_string(i) + ".bdae";
		writeFile(path, files[i].bytes);
		seconds[i] = kvtest::cpuSeconds([&] { file = load(path); });
		ASSERT_NE(nullptr, file) << path;
	}
	const CResImage& img = file->image();
	const SVisualScene* vs = img.at<SVisualScene>(img.root()->VisualScenes, 0);
	ASSERT_NE(nullptr, vs);
	const SNode* last = img.array<SNode>(vs->Nodes, nodes) + nodes - 1;
	EXPECT_EQ(instances, last->InstanceCount);
	EXPECT_EQ(img.array<SNode>(vs->Nodes, nodes)->Instances, last->Instances);
	EXPECT_EQ(name, std::strlen(img.text(last->Name)));
	EXPECT_LT(seconds[2], 4 * (seconds[0] + seconds[1]))
		<< seconds[0] << " s for the nodes over a list of one, " << seconds[1] << " s for the list";

	// an instance naming a light that is not there is still found, in any node
	std::vector<uint8_t> bytes = files[2].bytes;
	const uint32_t lastEntry =
		word(bytes, files[2].first + offsetof(SNode, Instances)) + (instances - 1) * (uint32_t)sizeof(SInstanceEntry);
	setWord(bytes, lastEntry + offsetof(SInstanceEntry, Instance), 0);
	writeFile("broken.bdae", bytes);
	EXPECT_EQ(nullptr, load("broken.bdae"));
}
