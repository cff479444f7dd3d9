#include "engine/scene/CEmptySceneNode.h"
#include "engine/scene/CSceneNodeAnimatorChannelLibrary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ruv;
using namespace ruv::scene;

namespace
{

//! A channel that records where it is bound and at which times it runs.
class CTestChannel : public CChannelAnimator
{
public:
	CTestChannel(const c8* uri, s32 length) : URI(uri), Length(length) {}
	void animate(u32 timeMs) override { Times.push_back(timeMs); }
	void bind(void* target) override
	{
		Target = target;
		++Binds;
	}
	const core::stringc& getChannelBindURI() const override { return URI; }
	s32 getLength() const override { return Length; }
	CChannelAnimator* createClone() override { return new (EMH_DEFAULT) CTestChannel(URI.c_str(), Length); }

	core::stringc URI;
	s32 Length;
	void* Target = reinterpret_cast<void*>(1);
	int Binds = 0;
	std::vector<u32> Times;
};

// A node with a unique identifier.
class CNamedNode : public CEmptySceneNode
{
public:
	explicit CNamedNode(const c8* uid) : CEmptySceneNode(-1), UIDText(uid) {}
	const c8* getUID() const override { return UIDText.c_str(); }
	core::stringc UIDText;
};

TEST(ChannelLibraryAnimator, BindsChannelsByTheirUriAndPlaysThem)
{
	CNamedNode* root = new (EMH_DEFAULT) CNamedNode("root");
	CNamedNode* n = new (EMH_DEFAULT) CNamedNode("N");
	root->addChild(n);
	CSceneNodeAnimatorChannelLibrary* lib = new (EMH_DEFAULT) CSceneNodeAnimatorChannelLibrary();
	const c8* uris[] = {"N/transform", "N/transform(3)(2)", "N/transform(0)(0)", "N/transform(3)(3)", "N/translate",
		"M/transform", "transform"};
	std::vector<CTestChannel*> channels;
	for (const c8* uri : uris)
	{
		channels.push_back(new (EMH_DEFAULT) CTestChannel(uri, 300));
		channels.back()->BindsWholeNode = 7;
		lib->addChannelAnimator(channels.back());
		channels.back()->drop();
	}
	lib->OnBind(root);
	void* const keep = reinterpret_cast<void*>(1);
	void* const expected[] = {n, &n->getPosition().Z, keep, keep, keep, nullptr, nullptr};
	const s32 whole[] = {1, 0, 0, 0, 7, 7, 7};
	for (u32 i = 0; i < 7; ++i)
	{
		EXPECT_EQ(expected[i], channels[i]->Target) << uris[i];
		EXPECT_EQ(whole[i], channels[i]->BindsWholeNode) << uris[i];
	}
	EXPECT_EQ(7u, lib->getChannelAnimatorsCount());
	EXPECT_STREQ("N/translate", lib->getChannelBindURI(4)->c_str());

	// without a timeline the time wraps on the longest channel
	lib->animateNode(root, 2500);
	EXPECT_EQ(100u, channels[0]->Times.back());
	lib->BindChannel(0, nullptr);
	EXPECT_EQ(nullptr, channels[0]->Target);

	// unbound, the channels keep their targets; binding again finds nothing below no node
	lib->onUnbind(root);
	EXPECT_EQ(&n->getPosition().Z, channels[1]->Target);
	lib->BindChannels();
	EXPECT_EQ(nullptr, channels[1]->Target);

	CSceneNodeAnimatorChannelLibrary* copy = static_cast<CSceneNodeAnimatorChannelLibrary*>(lib->createClone());
	EXPECT_EQ(7u, copy->getChannelAnimatorsCount());
	EXPECT_EQ(300, copy->GetLength());
	EXPECT_EQ(nullptr, copy->BoundNode);
	EXPECT_EQ(nullptr, copy->getTimelineCtrl());
	EXPECT_NE(static_cast<CChannelAnimator*>(channels[0]), copy->ChannelAnimators[0]);
	copy->drop();
	lib->drop();
	root->drop();
	n->drop();
}

TEST(ChannelLibraryAnimator, EmptyLibraryAnimatesAtTimeZero)
{
	CSceneNodeAnimatorChannelLibrary* lib = new (EMH_DEFAULT) CSceneNodeAnimatorChannelLibrary();
	CTestChannel* c = new (EMH_DEFAULT) CTestChannel("x/transform", 0);
	lib->addChannelAnimator(c);
	lib->animateNode(nullptr, 12345);
	EXPECT_EQ(0u, c->Times.back());
	// binding with no bound node binds to null
	lib->BindChannels();
	EXPECT_EQ(nullptr, c->Target);
	c->drop();
	lib->drop();
}

} // namespace
