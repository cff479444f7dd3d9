#include "engine/animators/CSceneNodeAnimatorFollowSpline.h"
#include "engine/animators/CSceneNodeAnimatorTexture.h"
#include "engine/image/IImage.h"
#include "engine/io/CFileSystem.h"
#include "engine/os/os.h"
#include "engine/scene/CSceneManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneNodeAnimatorFactory.h"
#include "engine/xml/CAttributes.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tools/writers/ArchiveWriter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

using namespace ruv;
using namespace ruv::scene;
using core::vector3df;

namespace
{

//! Every attribute as "name=value;", in order.
std::string attributesOf(const ISceneNodeAnimator* a, io::SAttributeReadWriteOptions* options = nullptr)
{
	io::CAttributes attr;
	a->serializeAttributes(&attr, options);
	std::string s;
	for (s32 i = 0; i < attr.getAttributeCount(); ++i)
		s += std::string(attr.getAttributeName(i)) + "=" + attr.getAttributeAsString(i).c_str() + ";";
	return s;
}

class AnimatorFileTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		Dir = kvtest::makeTempDir();
		ASSERT_FALSE(Dir.empty());
		ASSERT_EQ(chdir(Dir.c_str()), 0);
		os::Timer::setTime(1000);
		FileSystem = new (EMH_DEFAULT) io::CFileSystem();
		Driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(FileSystem, 480, 320);
		const video::SColor colors[3] = {video::SColor(255, 255, 0, 0), video::SColor(255, 0, 255, 0),
			video::SColor(255, 0, 0, 255)};
		const char* names[3] = {"red", "green", "blue"};
		for (int i = 0; i < 3; ++i)
		{
			video::IImage* img = Driver->createImage(video::ECF_A8R8G8B8, core::dimension2d<s32>(2, 2));
			img->fill(colors[i]);
			Textures.push_back(Driver->addTexture(names[i], img));
			img->drop();
		}
	}
	void TearDown() override
	{
		Driver->drop();
		FileSystem->drop();
		EXPECT_EQ(chdir("/"), 0);
		kvtest::removeTree(Dir);
	}
	CSceneManager* manager() { return new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr); }

	std::string Dir;
	io::CFileSystem* FileSystem = nullptr;
	kvtest::SoftwareTextureDriver* Driver = nullptr;
	core::array<video::ITexture*> Textures;
};

} // namespace

TEST_F(AnimatorFileTest, EveryStockTypeComesBackFromASceneFileWithItsSettings)
{
	CSceneManager* smgr = manager();
	ISceneNode* mover = smgr->addEmptySceneNode();
	mover->setName("mover");
	core::array<vector3df> pts;
	pts.push_back(vector3df(1, 2, 3));
	pts.push_back(vector3df(4, 5, 6));
	pts.push_back(vector3df(-7, 8, 9));
	ISceneNodeAnimator* made[] = {
		smgr->createFlyCircleAnimator(vector3df(1, 2, 3), 7.f, 0.25f, vector3df(0, 0, 2)),
		smgr->createFlyStraightAnimator(vector3df(1, 1, 1), vector3df(-5, 4, 3), 1234, false),
		smgr->createFollowSplineAnimator(0, pts, 2.5f, 0.75f),
		smgr->createRotationAnimator(vector3df(0.1f, 0.2f, 0.3f)),
		smgr->createTextureAnimator(Textures, 40, true),
		smgr->createDeleteAnimator(200),
		smgr->createCollisionResponseAnimator(nullptr, mover, vector3df(3, 4, 5), vector3df(0, -9, 0),
			vector3df(0, 1, 0), 0.25f),
	};
	std::vector<std::string> expected;
	for (ISceneNodeAnimator* a : made)
	{
		mover->addAnimator(a);
		expected.push_back(std::to_string(a->getType()) + ":" + attributesOf(a));
		a->drop();
	}
	smgr->addCameraSceneNodeFPS()->setName("walker");
	smgr->addCameraSceneNodeMaya()->setName("orbiter");
	ASSERT_TRUE(smgr->saveScene("animators.scene"));
	smgr->drop();

	os::Timer::setTime(2000);
	CSceneManager* loaded = manager();
	ASSERT_TRUE(loaded->loadScene("animators.scene"));
	ISceneNode* node = loaded->getSceneNodeFromName("mover");
	ASSERT_NE(node, nullptr);
	std::vector<std::string> got;
	ISceneNodeAnimator* deletion = nullptr;
	for (auto it = node->getAnimators().begin(); it != node->getAnimators().end(); ++it)
	{
		got.push_back(std::to_string((*it)->getType()) + ":" + attributesOf(*it));
		if ((*it)->getType() == ESNAT_DELETION)
			deletion = *it;
	}
	EXPECT_EQ(got, expected);
	EXPECT_NE(expected[4].find("Texture3=blue"), std::string::npos) << expected[4];

	// the cameras come back as plain cameras with their controls
	for (const char* name : {"walker", "orbiter"})
	{
		ISceneNode* cam = loaded->getSceneNodeFromName(name);
		ASSERT_NE(cam, nullptr) << name;
		EXPECT_EQ(cam->getType(), ESNT_CAMERA);
		ASSERT_EQ(cam->getAnimators().size(), 1u) << name;
		EXPECT_EQ((*cam->getAnimators().begin())->getType(),
			std::string(name) == "walker" ? ESNAT_CAMERA_FPS : ESNAT_CAMERA_MAYA);
	}

	// the deletion animator saves nothing: it deletes 5000 ms after its loading
	ASSERT_NE(deletion, nullptr);
	deletion->animateNode(node, 7000);
	loaded->drawAll();
	EXPECT_EQ(loaded->getSceneNodeFromName("mover"), node);
	deletion->animateNode(node, 7001);
	loaded->drawAll();
	EXPECT_EQ(loaded->getSceneNodeFromName("mover"), nullptr);
	loaded->drop();
}

TEST_F(AnimatorFileTest, SparePointAndTextureEntriesRoundTripUnderFlagTwo)
{
	CSceneManager* smgr = manager();
	ISceneNodeAnimatorFactory* f = smgr->getDefaultSceneNodeAnimatorFactory();
	io::SAttributeReadWriteOptions editor{2};

	core::array<vector3df> pts;
	pts.push_back(vector3df(1, 0, 0));
	pts.push_back(vector3df(0, 0, 0));
	pts.push_back(vector3df(2, 0, 0));
	CSceneNodeAnimatorFollowSpline spline(0, pts, 3.f, 0.5f);
	CSceneNodeAnimatorTexture texture(Textures, 25, false, 0);
	for (ISceneNodeAnimator* original : {(ISceneNodeAnimator*)&spline, (ISceneNodeAnimator*)&texture})
	{
		io::CAttributes attr(Driver);
		original->serializeAttributes(&attr, &editor);
		ISceneNodeAnimator* copy = f->createSceneNodeAnimator(original->getType(), nullptr);
		copy->deserializeAttributes(&attr, &editor);
		EXPECT_EQ(attributesOf(copy), attributesOf(original));
		copy->drop();
	}
	io::CAttributes attr(Driver);
	texture.serializeAttributes(&attr, &editor);
	EXPECT_EQ(attr.getAttributeCount(), 2 + 4);
	EXPECT_EQ(attr.getAttributeAsTexture("Texture4"), nullptr);
	smgr->drop();
}

TEST_F(AnimatorFileTest, LoadedTextureAnimatorEndsAfterItsOwnListLikeItsClone)
{
	os::Timer::setTime(0);
	CSceneManager* smgr = manager();
	ISceneNodeAnimator* a = smgr->getDefaultSceneNodeAnimatorFactory()->createSceneNodeAnimator("texture", nullptr);
	io::CAttributes attr(Driver);
	attr.addInt("TimePerFrame", 100);
	attr.addBool("Loop", false);
	attr.addTexture("Texture1", Textures[0]);
	attr.addTexture("Texture2", Textures[1]);
	attr.addTexture("Texture3", Textures[2]);
	a->deserializeAttributes(&attr);
	CSceneNodeAnimatorTexture* loaded = static_cast<CSceneNodeAnimatorTexture*>(a);
	CSceneNodeAnimatorTexture* clone = static_cast<CSceneNodeAnimatorTexture*>(a->createClone());
	for (u32 t : {0u, 99u, 100u, 250u, 299u, 300u, 5000u})
		EXPECT_EQ(loaded->getIndexAt(t), clone->getIndexAt(t)) << t;
	EXPECT_EQ(loaded->getIndexAt(150), 1);
	EXPECT_EQ(loaded->getIndexAt(300), 2);

	// a file without "TimePerFrame" shows the first texture instead of dividing by zero
	io::CAttributes bare(Driver);
	bare.addTexture("Texture1", Textures[1]);
	bare.addTexture("Texture2", Textures[2]);
	bare.addBool("Loop", true);
	a->deserializeAttributes(&bare);
	EXPECT_EQ(loaded->getTextures().size(), 2u);
	EXPECT_EQ(loaded->getIndexAt(12345), 0);
	clone->drop();
	a->drop();
	smgr->drop();
}
