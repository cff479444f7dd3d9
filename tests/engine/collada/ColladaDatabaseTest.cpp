#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFile.h"

#include "tests/engine/support/AssetTestSupport.h"

#include <cstring>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace
{

class ColladaDatabaseTest : public kvtest::AssetTest
{
protected:
	static BdaeWriter::Node node(const std::string& id, std::vector<BdaeWriter::Node> children = {})
	{
		BdaeWriter::Node n;
		n.id = id;
		n.name = id + "-name";
		n.children = std::move(children);
		return n;
	}
	static BdaeWriter::Animation animation(const std::string& id, const std::string& target, uint32_t type, uint8_t sub = 0)
	{
		BdaeWriter::Animation a;
		a.id = id;
		a.target = target;
		a.type = type;
		a.sub = sub;
		a.sources = {BdaeWriter::Source{{0, 100}}, BdaeWriter::Source{{0, 0}}};
		a.samplers = {BdaeWriter::Sampler{}};
		return a;
	}
	CColladaDatabase open(const BdaeWriter& w, const std::string& name = "a.bdae")
	{
		writeFile(name, w.build());
		return CColladaDatabase(name.c_str(), &CColladaDatabase::DefaultFactory);
	}
};

TEST_F(ColladaDatabaseTest, FindSearchesTheMaskedLibrariesInOrder)
{
	BdaeWriter w;
	w.effects.push_back({"fx"});
	w.materials.push_back({"shared"});
	w.geometries.push_back({"shared"});
	w.geometries.push_back({"geo"});
	w.controllers.push_back({0, "ctrl"});
	CColladaDatabase db = open(w);
	u32 mask = 0x30;
	EXPECT_EQ(db.getMaterial(0), db.find("shared", mask));
	EXPECT_EQ(0x10u, mask);
	mask = 0x20;
	EXPECT_EQ(db.getGeometry(1), db.find("geo", mask));
	EXPECT_EQ(0x20u, mask);
	// a controller's id is its second word
	mask = 0x40;
	EXPECT_EQ(db.getController(0), db.find("ctrl", mask));
	EXPECT_EQ(0x40u, mask);
	mask = 0xFF;
	EXPECT_EQ(nullptr, db.find("nothing", mask));
	EXPECT_EQ(0xFFu, mask);
	EXPECT_EQ(nullptr, db.getGeometry("nothing"));
	EXPECT_EQ(db.getEffect(0), db.getEffect("fx"));
	EXPECT_EQ(nullptr, db.getMaterial(1));
	EXPECT_EQ(nullptr, db.getMaterial(-1));
	EXPECT_EQ(nullptr, db.getVisualScene(0));
	EXPECT_EQ(nullptr, db.getNode("nothing"));
}

TEST_F(ColladaDatabaseTest, GetNodeSearchesTheFirstVisualSceneInPreOrder)
{
	BdaeWriter w;
	BdaeWriter::Node deep = node("a", {node("b", {node("c", {node("deep")})}), node("twin")});
	deep.children[0].children[0].children.push_back(node("twin"));
	w.withScene({deep, node("top")});
	CColladaDatabase db = open(w);
	SNode* found = db.getNode("deep");
	ASSERT_NE(nullptr, found);
	EXPECT_STREQ("deep-name", db.image().text(found->Name));
	// of two nodes with one id the first met in pre-order wins: the nested one
	SNode* twin = db.getNode("twin");
	ASSERT_NE(nullptr, twin);
	SNode* c = db.getNode("c");
	EXPECT_EQ(db.image().array<SNode>(c->Children, c->ChildCount) + 1, twin);
	EXPECT_NE(nullptr, db.getNode("top"));
	EXPECT_EQ(nullptr, db.getNode("b", *db.getNode("top")));
}

TEST_F(ColladaDatabaseTest, AnimationsAreFoundByTargetAndProperty)
{
	BdaeWriter w;
	w.animations = {animation("move", "n", 1), animation("turn", "n", 9), animation("w1", "m", 14, 1),
		animation("tex", "fx", 258)};
	CColladaDatabase db = open(w);
	EXPECT_EQ(db.getAnimation(0), db.getAnimation("n", 2, 0));
	EXPECT_EQ(db.getAnimation(1), db.getAnimation("n", 5, 0));
	EXPECT_EQ(db.getAnimation(2), db.getAnimation("m", 14, 1));
	EXPECT_EQ(nullptr, db.getAnimation("m", 14, 0));
	EXPECT_EQ(db.getAnimation(3), db.getAnimation("fx", 256, 0));
	EXPECT_EQ(db.getAnimation(1), db.getBlendableAnimation(db.getAnimation(1)));
	EXPECT_EQ(nullptr, db.getBlendableAnimation(static_cast<const SAnimation*>(nullptr)));
	// the post-load step stored each animation's shared handler
	EXPECT_EQ(animation_track::CPositionEx::getInstance(), db.getStoredTrackEx(db.getAnimation(0)));
	EXPECT_EQ(animation_track::CQuaternionAngleEx::getInstance(), db.getStoredTrackEx(db.getAnimation(1)));
	// sampler sources became their addresses, absent tangents null
	const SAnimation* a = db.getAnimation(0);
	const SSampler* s = db.image().array<SSampler>(a->Samplers, a->SamplerCount);
	EXPECT_EQ(a->Sources, s->Input);
	EXPECT_EQ(a->Sources + 12, s->Output);
	EXPECT_EQ(0u, s->InTangent);
}

TEST_F(ColladaDatabaseTest, TrackHandlersByChannelType)
{
	using namespace animation_track;
	struct Case
	{
		u32 type;
		const CAnimationTrackEx* handler;
	};
	const Case cases[] = {{1, CPositionEx::getInstance()}, {4, CPositionZEx::getInstance()},
		{5, CQuaternionEx::getInstance()}, {10, CVector3dEx::getInstance()}, {33, CVector3dEx::getInstance()},
		{14, CWeightEx::getInstance()}, {16, CLightColorEx::getInstance()}, {20, CVisibilityEx::getInstance()},
		{26, CTransparencyEx::getInstance()}, {28, CFloatEx::getInstance()}, {46, CFloatEx::getInstance()},
		{21, CMaterialColorEx::getInstance(0, 0)}, {25, CMaterialColorEx::getInstance(0, 4)},
		{48, CMaterialColorEx::getInstance(1, 1)}, {61, CMaterialColorEx::getInstance(3, 4)},
		{257, CTextureTransformEx::getInstance()}, {261, CTextureTransformEx::getInstance()}, {0, nullptr},
		{6, nullptr}, {11, nullptr}, {15, nullptr}, {27, nullptr}, {62, nullptr}, {256, nullptr}, {262, nullptr}};
	for (const Case& c : cases)
	{
		SChannel channel{};
		channel.ChannelType = c.type;
		EXPECT_EQ(c.handler, CColladaDatabase::getAnimationTrackEx(&channel)) << c.type;
	}
	EXPECT_EQ(nullptr, CColladaDatabase::getAnimationTrackEx(static_cast<const SChannel*>(nullptr)));
}

TEST_F(ColladaDatabaseTest, DefaultValuesPointIntoTheRecords)
{
	BdaeWriter w;
	BdaeWriter::Node n = node("n");
	n.translation[0] = 7;
	n.rotation[3] = 0.5f;
	n.scale[1] = 3;
	n.scale[2] = 4;
	n.visibility = 1;
	w.withScene({n});
	w.lights.push_back({"l", 0x11223344u});
	BdaeWriter::Effect fx;
	fx.id = "fx";
	fx.diffuse.color = 0xAABBCCDDu;
	fx.transparency = 0.25f;
	BdaeWriter::Effect texFx;
	texFx.id = "tex";
	texFx.images = {0};
	texFx.samplers = {0};
	texFx.diffuse.kind = 1;
	texFx.diffuse.textures.push_back({0, 0.5f});
	w.images.push_back({"img", ""});
	w.effects = {fx, texFx};
	w.geometries.push_back({"g"});
	BdaeWriter::Controller morph{1, "morph", {0, 0}, {0.25f, 0.75f}};
	w.controllers.push_back(morph);
	CColladaDatabase db = open(w);

	auto f32At = [](void* p) { return *static_cast<f32*>(p); };
	void* v = nullptr;
	ASSERT_TRUE(db.getDefaultValue("n", 3, &v, 0));
	EXPECT_EQ(7.f, f32At(v));
	ASSERT_TRUE(db.getDefaultValue("n", 9, &v, 0));
	EXPECT_EQ(0.5f, static_cast<f32*>(v)[3]);
	ASSERT_TRUE(db.getDefaultValue("n", 12, &v, 0));
	EXPECT_EQ(3.f, f32At(v));
	ASSERT_TRUE(db.getDefaultValue("n", 13, &v, 0));
	EXPECT_EQ(4.f, f32At(v));
	ASSERT_TRUE(db.getDefaultValue("n", 20, &v, 0));
	EXPECT_EQ(1u, *static_cast<u32*>(v));
	ASSERT_TRUE(db.getDefaultValue("l", 16, &v, 0));
	EXPECT_EQ(0x11223344u, *static_cast<u32*>(v));
	ASSERT_TRUE(db.getDefaultValue("fx", 24, &v, 0));
	EXPECT_EQ(0xAABBCCDDu, *static_cast<u32*>(v));
	ASSERT_TRUE(db.getDefaultValue("fx", 26, &v, 0));
	EXPECT_EQ(0.25f, f32At(v));
	ASSERT_TRUE(db.getDefaultValue("tex", 259, &v, 0));
	EXPECT_EQ(0.5f, f32At(v));
	ASSERT_TRUE(db.getDefaultValue("morph", 14, &v, 1));
	EXPECT_EQ(0.75f, f32At(v));
	// a texture transform of no effect rests at zero
	ASSERT_TRUE(db.getDefaultValue("nothing", 257, &v, 0));
	EXPECT_EQ(0.f, f32At(v));

	struct Miss
	{
		const char* target;
		u32 type;
		s32 sub;
	};
	const Miss misses[] = {{"morph", 14, 2}, {"morph", 14, -1}, {"nothing", 1, 0}, {"tex", 21, 0}, {"fx", 257, 0},
		{"n", 0, 0}, {"n", 6, 0}, {"n", 15, 0}, {"fx", 27, 0}, {"fx", 57, 0}, {"fx", 40, 0}, {"l", 17, 0}};
	for (const Miss& m : misses)
	{
		v = &v;
		EXPECT_FALSE(db.getDefaultValue(m.target, m.type, &v, m.sub)) << m.target << " " << m.type;
		EXPECT_EQ(nullptr, v);
	}
}

TEST_F(ColladaDatabaseTest, PostLoadTurnsIndicesIntoRecordOffsets)
{
	BdaeWriter w;
	w.images = {{"i0", ""}, {"i1", ""}};
	BdaeWriter::Effect fx;
	fx.id = "fx";
	fx.images = {1, 0};
	fx.samplers = {1};
	fx.ambient.kind = 1;
	fx.ambient.textures.push_back({0});
	w.effects.push_back(fx);
	BdaeWriter::Material m;
	m.id = "m";
	m.image1 = 1;
	w.materials.push_back(m);
	w.geometries = {{"g0"}, {"g1"}};
	w.controllers.push_back({1, "morph", {1, 0}});
	CColladaDatabase db = open(w);
	const CResImage& img = db.image();
	const SCollada* r = db.getRoot();
	const SMaterial* mat = db.getMaterial(0);
	EXPECT_EQ(r->Effects.Data, mat->Effect);
	EXPECT_EQ(r->Images.Data + 20, mat->Image1);
	EXPECT_EQ(0u, mat->Image2);
	const SEffect* e = db.getEffect(0);
	const u32* samplers = img.array<u32>(e->Samplers, 1);
	const u32* list = img.array<u32>(e->Images, 2);
	EXPECT_EQ(e->Images + 4, samplers[0]);
	EXPECT_EQ(r->Images.Data + 20, list[0]);
	EXPECT_EQ(r->Images.Data, list[1]);
	const STextureEntry* entry = img.array<STextureEntry>(e->Ambient.Value + 4, 1);
	EXPECT_EQ(e->Samplers, entry->Sampler);
	const SMorph* morph = img.ref<SMorph>(db.getController(0)->Data);
	EXPECT_EQ(r->Geometries.Data + 16, img.array<u32>(morph->Targets, 2)[0]);
	EXPECT_EQ(1u, r->PostProcessed);
}

// Files whose records do not hold together are refused and never cached.
TEST_F(ColladaDatabaseTest, InconsistentRecordsAreRefused)
{
	struct Case
	{
		const char* what;
		void (*make)(BdaeWriter&);
	};
	const Case cases[] = {
		{"effect index", [](BdaeWriter& w) { w.materials.push_back({"m", 1}); }},
		{"image index", [](BdaeWriter& w) { w.materials.push_back({"m", 0, 0, 0, 5}); }},
		{"sampler index", [](BdaeWriter& w) { w.effects[0].samplers = {3}; }},
		{"image list index", [](BdaeWriter& w) { w.effects[0].images = {9}; }},
		{"texture entry sampler",
			[](BdaeWriter& w) {
				w.effects[0].diffuse.kind = 1;
				w.effects[0].diffuse.textures.push_back({2});
			}},
		{"morph target", [](BdaeWriter& w) { w.controllers.push_back({1, "c", {4}}); }},
		{"animation source",
			[](BdaeWriter& w) {
				BdaeWriter::Animation a;
				a.target = "n";
				a.sources = {BdaeWriter::Source{{0}}};
				a.samplers = {BdaeWriter::Sampler{1, 0, 1}};
				w.animations.push_back(a);
			}},
		{"tangent",
			[](BdaeWriter& w) {
				BdaeWriter::Animation a;
				a.target = "n";
				a.sources = {BdaeWriter::Source{{0}}, BdaeWriter::Source{{0}}};
				a.samplers = {BdaeWriter::Sampler{1, 0, 1, 7}};
				w.animations.push_back(a);
			}},
		{"binding material",
			[](BdaeWriter& w) {
				BdaeWriter::Node n;
				n.instances.push_back({3, "#g", "", {{"", "", 3}}});
				w.withScene({n});
			}},
		{"emitter binding material",
			[](BdaeWriter& w) {
				BdaeWriter::Node n;
				n.instances.push_back({9, "#e", "", {{"", "", 1}}});
				w.withScene({n});
			}},
		{"node depth",
			[](BdaeWriter& w) {
				BdaeWriter::Node n;
				for (int i = 0; i < 256; ++i)
				{
					BdaeWriter::Node parent;
					parent.children.push_back(n);
					n = parent;
				}
				w.withScene({n});
			}},
	};
	for (const Case& c : cases)
	{
		BdaeWriter w;
		w.effects.push_back({"fx"});
		c.make(w);
		writeFile("bad.bdae", w.build());
		EXPECT_EQ(nullptr, Cache->get("bad.bdae", true)) << c.what;
		EXPECT_EQ(0u, Cache->getFileCount()) << c.what;
	}
	// 255 levels below a top node still load
	BdaeWriter w;
	BdaeWriter::Node n;
	for (int i = 0; i < 255; ++i)
	{
		BdaeWriter::Node parent;
		parent.children.push_back(n);
		n = parent;
	}
	w.withScene({n});
	writeFile("deep.bdae", w.build());
	EXPECT_NE(nullptr, Cache->get("deep.bdae", true));
}

uint32_t rd(const std::vector<uint8_t>& b, uint32_t at)
{
	uint32_t v;
	std::memcpy(&v, &b[at], 4);
	return v;
}
void wr(std::vector<uint8_t>& b, uint32_t at, uint32_t v) { std::memcpy(&b[at], &v, 4); }

TEST_F(ColladaDatabaseTest, SharedOrLoopingRecordsAreRefused)
{
	BdaeWriter w;
	BdaeWriter::Node child;
	child.id = "child";
	BdaeWriter::Node top;
	top.id = "top";
	top.children.push_back(child);
	w.withScene({top});
	BdaeWriter::Effect fx;
	fx.id = "fx";
	fx.images = {0};
	fx.samplers = {0};
	w.images.push_back({"i", ""});
	w.effects = {fx, fx};
	std::vector<uint8_t> good = w.build();
	const uint32_t root = w.layout().root;

	// a child list pointing back at its parent
	std::vector<uint8_t> loop = good;
	const uint32_t scenes = rd(loop, root + 112);
	const uint32_t topNode = rd(loop, scenes + 12);
	wr(loop, topNode + 60, topNode);
	// two effects sharing one sampler list would be converted twice
	std::vector<uint8_t> shared = good;
	const uint32_t effects = rd(shared, root + 64);
	wr(shared, effects + 92 + 80, rd(shared, effects + 80));
	// the version text running to the end of the file
	std::vector<uint8_t> unterminated = good;
	wr(unterminated, root, static_cast<uint32_t>(unterminated.size() - 4));
	std::memset(&unterminated[unterminated.size() - 4], 'x', 4);

	for (auto* bytes : {&loop, &shared, &unterminated})
	{
		writeFile("bad.bdae", *bytes);
		EXPECT_EQ(nullptr, Cache->get("bad.bdae", true));
		EXPECT_EQ(0u, Cache->getFileCount());
	}
	writeFile("good.bdae", good);
	EXPECT_NE(nullptr, Cache->get("good.bdae", true));
}

} // namespace
