#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CImage.h"
#include "engine/core/quaternion.h"
#include "engine/scene/CEmptySceneNode.h"
#include "engine/video/SMaterial.h"

#include "tests/engine/support/AssetTestSupport.h"

#include <cmath>
#include <cstring>

using namespace ruv;
using namespace ruv::collada;
using namespace ruv::animation_track;
using kvtest::BdaeWriter;
typedef BdaeWriter::Source Src;

namespace
{

class AssetAnimationTrackTest : public kvtest::AssetTest
{
protected:
	static BdaeWriter::Animation anim(uint32_t type, Src times, Src values, uint32_t interpolation = 1)
	{
		BdaeWriter::Animation a;
		a.id = "a" + std::to_string(type);
		a.target = "t";
		a.type = type;
		a.sources = {times, values};
		a.samplers = {BdaeWriter::Sampler{interpolation, 0, 1}};
		return a;
	}
	//! Opens a file of these animations.
	const CColladaDatabase& open(const std::vector<BdaeWriter::Animation>& animations)
	{
		BdaeWriter w;
		w.animations = animations;
		const std::string name = "f" + std::to_string(Opened.size()) + ".bdae";
		writeFile(name, w.build());
		Opened.emplace_back(name.c_str(), &CColladaDatabase::DefaultFactory);
		return Opened.back();
	}
	std::list<CColladaDatabase> Opened;
};

struct V3
{
	f32 v[3];
};

TEST_F(AssetAnimationTrackTest, KeySearchGivesTheKeyAndFractionAtEveryTime)
{
	const CColladaDatabase& db = open({anim(28, Src::times({0, 100, 200}), Src::floats({10, 20, 40})),
		anim(29, Src::times({0, 100, 200}), Src::floats({10, 20, 40}), 0)});
	const CAnimationTrackEx* h = CFloatEx::getInstance();
	struct Case
	{
		s32 time;
		bool interpolate;
		s32 sampler; // 0 linear, 1 stepped
		f32 value;
		s32 key;
	};
	const Case cases[] = {{50, true, 0, 15, 0}, {100, true, 0, 20, 1}, {150, true, 0, 30, 1}, {200, true, 0, 40, 2},
		{250, true, 0, 40, 2}, {-10, true, 0, 10, 0}, {150, false, 0, 20, 1}, {150, true, 1, 20, 1},
		{250, true, 1, 40, 2}};
	for (const Case& c : cases)
	{
		f32 out = -1;
		s32 key = -1;
		h->getValue(db.image(), *db.getAnimation(c.sampler), c.time, &out, key, c.interpolate);
		EXPECT_FLOAT_EQ(c.value, out) << c.time;
		EXPECT_EQ(c.key, key) << c.time;
	}
	// one key: that value at every time
	const CColladaDatabase& one = open({anim(28, Src::times({500}), Src::floats({7}))});
	for (s32 t : {-1000, 0, 500, 90000})
	{
		f32 out = 0;
		h->getValue(one.image(), *one.getAnimation(0), t, &out, true);
		EXPECT_FLOAT_EQ(7.f, out);
	}
	// key times far apart: the time differences do not overflow 32 bits
	const CColladaDatabase& wide = open({anim(28, Src::times({-2000000000, 2000000000}), Src::floats({0, 100}))});
	f32 out = 0;
	h->getValue(wide.image(), *wide.getAnimation(0), 0, &out, true);
	EXPECT_NEAR(50.f, out, 0.01f);
}

TEST(AssetKeySearch, SearchFromTheLastKeyFindsWhatTheWholeSearchFinds)
{
	// repeated times, one key, two keys; hints before, inside and past the keys
	const std::vector<std::vector<s32>> lists = {
		{0, 100, 200, 300}, {0, 100, 100, 100, 300}, {0, 0, 50}, {500}, {-20, 40}, {10, 20, 20}};
	for (const std::vector<s32>& times : lists)
	{
		const s32 n = static_cast<s32>(times.size());
		for (s32 hint = -2; hint <= n + 1; ++hint)
			for (s32 t = times.front() - 30; t <= times.back() + 30; t += 5)
				ASSERT_EQ(findKey(times.data(), n, t), findKeyFrom(times.data(), n, t, hint))
					<< "keys " << n << " from " << times.front() << ", hint " << hint << ", time " << t;
	}
}

TEST_F(AssetAnimationTrackTest, AnimationsWhoseKeysDoNotFitSampleNothing)
{
	BdaeWriter::Animation noKeys = anim(1, Src::times({}), Src::floats({}));
	BdaeWriter::Animation shortValues = anim(1, Src::times({0, 100}), Src::floats({1, 2, 3, 4}));
	BdaeWriter::Animation noSampler = anim(1, Src::times({0}), Src::floats({1, 2, 3}));
	noSampler.samplers.clear();
	// two texture-transform channels, one sampler
	BdaeWriter::Animation fewSamplers = anim(257, Src::times({0}), Src::floats({0.5f}));
	fewSamplers.channelTypes = {257, 261};
	const CColladaDatabase& db = open({noKeys, shortValues, noSampler, fewSamplers});
	for (s32 i = 0; i < 3; ++i)
	{
		V3 out{{9, 9, 9}};
		s32 key = -7;
		CPositionEx::getInstance()->getValue(db.image(), *db.getAnimation(i), 50, &out, key, true);
		EXPECT_EQ(9.f, out.v[0]) << i;
		EXPECT_EQ(-7, key) << i;
		CAnimationTrack* t = db.constructAnimation(i);
		ASSERT_NE(nullptr, t);
		EXPECT_FALSE(t->isValid());
		t->getValue(50, &out, true);
		EXPECT_EQ(9.f, out.v[0]);
		t->drop();
	}
	// the channel without its sampler keeps the default; the other is sampled
	f32 tt[5] = {0, 0, 0, 1, 1};
	CTextureTransformEx::getInstance()->getValue(db.image(), *db.getAnimation(3), 0, tt, true);
	EXPECT_FLOAT_EQ(0.5f, tt[0]);
	EXPECT_FLOAT_EQ(1.f, tt[4]);
}

TEST_F(AssetAnimationTrackTest, TransformKindsSampleTheirComponents)
{
	const CColladaDatabase& db = open({anim(1, Src::times({0, 1000}), Src::floats({0, 0, 0, 10, 20, 30})),
		anim(3, Src::times({0, 100}), Src::floats({1, 3})), anim(9, Src::times({0}), Src::floats({3.14159265f})),
		anim(5, Src::times({0, 100}), Src::floats({0, 0, 0, 1, 0, 1, 0, 0}))});
	V3 p{};
	CPositionEx::getInstance()->getValue(db.image(), *db.getAnimation(0), 250, &p, true);
	EXPECT_FLOAT_EQ(2.5f, p.v[0]);
	EXPECT_FLOAT_EQ(5.f, p.v[1]);
	EXPECT_FLOAT_EQ(7.5f, p.v[2]);
	CPositionEx::getInstance()->getValue(db.image(), *db.getAnimation(0), 5000, &p, true);
	EXPECT_FLOAT_EQ(30.f, p.v[2]);

	V3 axis{{7, 8, 9}};
	CPositionYEx::getInstance()->getValue(db.image(), *db.getAnimation(1), 50, &axis, true);
	EXPECT_FLOAT_EQ(7.f, axis.v[0]);
	EXPECT_FLOAT_EQ(2.f, axis.v[1]);
	EXPECT_FLOAT_EQ(9.f, axis.v[2]);
	// weighted: one float per key, so only the track's own component is mixed
	V3 mixed{{7, 8, 9}};
	s32 key = 0;
	CPositionYEx::getInstance()->getValue(db.image(), *db.getAnimation(1), 50, &mixed, key, 0.5f, true);
	EXPECT_FLOAT_EQ(7.f, mixed.v[0]);
	EXPECT_FLOAT_EQ(5.f, mixed.v[1]);
	EXPECT_FLOAT_EQ(9.f, mixed.v[2]);

	// an angle about the axis the output holds
	core::quaternion q;
	CQuaternionAngleEx::getInstance()->getValue(db.image(), *db.getAnimation(2), 0, &q, true);
	EXPECT_NEAR(1.f, q.Y, 1e-5f);
	EXPECT_NEAR(0.f, q.W, 1e-5f);
	q = core::quaternion(0.7071f, 0, 0, 0.7071f);
	CQuaternionAngleEx::getInstance()->getValue(db.image(), *db.getAnimation(2), 0, &q, true);
	EXPECT_NEAR(1.f, q.X, 1e-4f);
	EXPECT_NEAR(0.f, q.W, 1e-4f);

	// weighted forms: weight 0 keeps the output, 1 takes the value; applying weighted changes nothing
	V3 w{{1, 1, 1}};
	CPositionEx::getInstance()->getValue(db.image(), *db.getAnimation(0), 1000, &w, key, 0.f, true);
	EXPECT_FLOAT_EQ(1.f, w.v[0]);
	CPositionEx::getInstance()->getValue(db.image(), *db.getAnimation(0), 1000, &w, key, 1.f, true);
	EXPECT_FLOAT_EQ(10.f, w.v[0]);
	CPositionEx::getInstance()->applyValue(db.image(), *db.getAnimation(0), 0, &w, key, 1.f, true);
	EXPECT_FLOAT_EQ(10.f, w.v[0]);
	core::quaternion r(0, 0, 0, 1);
	CQuaternionEx::getInstance()->getValue(db.image(), *db.getAnimation(3), 100, &r, key, 1.f, true);
	EXPECT_NEAR(1.f, r.Y, 1e-5f);
}

TEST_F(AssetAnimationTrackTest, VectorAndRotationBlendsFollowTheirWeights)
{
	struct Case
	{
		std::vector<f32> weights;
		f32 x;
	};
	const f32 values[] = {0, 0, 0, 10, 0, 0, 20, 0, 0};
	const Case cases[] = {{{0.5f, 0.25f, 0.25f}, 7.5f}, {{0, 0, 1}, 20}, {{0, 0, 0}, 0}, {{0, 0}, 10}, {{1, 3}, 7.5f}};
	for (const Case& c : cases)
	{
		V3 out{{-1, -1, -1}};
		CPositionEx::getInstance()->getBlendedValue(const_cast<f32*>(values), const_cast<f32*>(c.weights.data()),
			static_cast<s32>(c.weights.size()), &out);
		EXPECT_FLOAT_EQ(c.x, out.v[0]) << c.weights.size();
	}
	V3 untouched{{-1, -1, -1}};
	CPositionEx::getInstance()->getBlendedValue(const_cast<f32*>(values), nullptr, 0, &untouched);
	EXPECT_EQ(-1.f, untouched.v[0]);

	const core::quaternion a(0, 0, 0, 1), b(0, 1, 0, 0), c(1, 0, 0, 0);
	const core::quaternion quats[] = {a, b, c};
	core::quaternion expected;
	expected.slerp(a, b, 0.5f);
	f32 w1[] = {0.5f, 0.5f, 0};
	core::quaternion out;
	CQuaternionEx::getInstance()->getBlendedValue(const_cast<core::quaternion*>(quats), w1, 3, &out);
	EXPECT_NEAR(expected.Y, out.Y, 1e-5f);
	EXPECT_NEAR(expected.W, out.W, 1e-5f);
	f32 zero[] = {0, 0, 0};
	CQuaternionEx::getInstance()->getBlendedValue(const_cast<core::quaternion*>(quats), zero, 3, &out);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), out);
	f32 two[] = {0.3f, 1};
	CQuaternionEx::getInstance()->getBlendedValue(const_cast<core::quaternion*>(quats), two, 2, &out);
	EXPECT_EQ(b, out);
}

TEST_F(AssetAnimationTrackTest, ScalarKindsSampleBlendAndApply)
{
	const CColladaDatabase& db = open({anim(20, Src::times({0, 100, 200}), Src::floats({0.999f, 1.f, 2.5f})),
		anim(20, Src::times({0, 100}), Src::floats({0, 1}))});
	const CAnimationTrackEx* vis = CVisibilityEx::getInstance();
	struct Case
	{
		s32 animation, time, value;
	};
	for (const Case& c : {Case{0, 0, 0}, Case{0, 100, 1}, Case{0, 200, 1}, Case{1, 90, 0}, Case{1, 100, 1}})
	{
		s32 out = -1;
		vis->getValue(db.image(), *db.getAnimation(c.animation), c.time, &out, true);
		EXPECT_EQ(c.value, out) << c.animation << " " << c.time;
	}
	s32 values[] = {1, 0};
	f32 keep[] = {1, 0}, half[] = {0.5f, 0.5f};
	s32 out = -1;
	vis->getBlendedValue(values, keep, 2, &out);
	EXPECT_EQ(1, out);
	vis->getBlendedValue(values, half, 2, &out);
	EXPECT_EQ(0, out);
	vis->getBlendedValue(values, half, 0, &out);
	EXPECT_EQ(1, out);

	// the node is the target of the apply forms
	scene::CEmptySceneNode* node = new (EMH_DEFAULT) scene::CEmptySceneNode(-1);
	vis->applyValue(db.image(), *db.getAnimation(1), 0, node, false);
	EXPECT_FALSE(node->isVisible());
	vis->applyBlendedValue(values, keep, 2, node);
	EXPECT_TRUE(node->isVisible());
	vis->applyBlendedValue(values, half, 2, node);
	EXPECT_FALSE(node->isVisible());
	s32 retrieved = -1;
	vis->retrieveValue(node, &retrieved);
	EXPECT_EQ(0, retrieved);
	node->drop();

	f32 weights[] = {1, 1}, quarter[] = {0.25f, 0.5f}, ones[] = {1, 1};
	f32 sum = -1;
	CWeightEx::getInstance()->getBlendedValue(ones, weights, 2, &sum);
	EXPECT_FLOAT_EQ(2.f, sum);
	CWeightEx::getInstance()->getBlendedValue(ones, quarter, 2, &sum);
	EXPECT_FLOAT_EQ(0.75f, sum);
	CWeightEx::getInstance()->getBlendedValue(ones, quarter, 0, &sum);
	EXPECT_FLOAT_EQ(0.f, sum);
}

TEST_F(AssetAnimationTrackTest, MaterialColoursInterpolateComponentsAndWriteThroughThePolicy)
{
	BdaeWriter::Animation whole = anim(21, Src::times({0, 100}), Src::packed({255, 0, 0, 255, 0, 0, 255, 255}));
	BdaeWriter::Animation green = anim(23, Src::times({0}), Src::packed({200}));
	float def;
	const uint8_t defBytes[4] = {10, 20, 30, 40};
	std::memcpy(&def, defBytes, 4);
	green.defaults = {def};
	BdaeWriter::Animation bare = anim(53, Src::times({0}), Src::packed({77}));
	const CColladaDatabase& db = open({whole, green, bare});
	u8 c[4] = {};
	CMaterialColorEx::getInstance(0, 0)->getValue(db.image(), *db.getAnimation(0), 50, c, true);
	EXPECT_EQ((std::vector<u8>{127, 0, 127, 255}), std::vector<u8>(c, c + 4));
	CMaterialColorEx::getInstance(0, 2)->getValue(db.image(), *db.getAnimation(1), 0, c, true);
	EXPECT_EQ((std::vector<u8>{10, 200, 30, 40}), std::vector<u8>(c, c + 4));

	video::SMaterial m;
	m.setSpecularColor(video::SColor(0xFF102030u));
	// a component without default value starts from the material's colour
	CMaterialColorEx::getInstance(2, 1)->applyValue(db.image(), *db.getAnimation(2), 0, &m, true);
	EXPECT_EQ(0xFF10204Du, m.getSpecularColor().color);
	m.setDiffuseColor(video::SColor(0xFFFFFFFFu));
	const u32 mask = m.getChangeMask();
	u8 same[4] = {255, 255, 255, 255};
	CMaterialColorEx::getInstance(0, 0)->applyValue(same, &m);
	EXPECT_EQ(mask, m.getChangeMask());
	CMaterialColorEx::getInstance(0, 0)->applyValue(db.image(), *db.getAnimation(0), 100, &m, true);
	EXPECT_EQ(0xFFFF0000u, m.getDiffuseColor().color);
	// retrieving answers the colour the kind writes, not the material's first bytes
	u8 got[4];
	CMaterialColorEx::getInstance(0, 3)->retrieveValue(&m, got);
	EXPECT_EQ(m.getDiffuseColor().color, *reinterpret_cast<u32*>(got));

	u8 colours[] = {200, 100, 0, 255, 0, 0, 200, 255, 100, 100, 100, 255};
	struct Case
	{
		std::vector<f32> w;
		std::vector<u8> expected;
	};
	const Case cases[] = {{{0.75f, 0.25f}, {150, 75, 50, 255}}, {{0, 0.3f}, {0, 0, 200, 255}},
		{{0.3f, 0}, {200, 100, 0, 255}}, {{1, 0, 1}, {150, 100, 50, 255}}};
	for (const Case& k : cases)
	{
		u8 out[4] = {};
		CMaterialColorEx::getInstance(0, 0)->getBlendedValue(colours, const_cast<f32*>(k.w.data()), (s32)k.w.size(), out);
		EXPECT_EQ(k.expected, std::vector<u8>(out, out + 4)) << k.w.size();
	}
	// no values: nothing written or applied
	u8 kept[4] = {1, 2, 3, 4};
	CMaterialColorEx::getInstance(0, 0)->getBlendedValue(colours, nullptr, 0, kept);
	EXPECT_EQ(1, kept[0]);
	const u32 before = m.getDiffuseColor().color;
	CMaterialColorEx::getInstance(0, 0)->applyBlendedValue(colours, nullptr, 0, &m);
	EXPECT_EQ(before, m.getDiffuseColor().color);
}

TEST_F(AssetAnimationTrackTest, LightTransparencyAndTextureTransformKinds)
{
	BdaeWriter::Animation tex = anim(257, Src::times({0}), Src::floats({0.25f}));
	tex.channelTypes = {257, 259};
	tex.sources.push_back(Src::times({0}));
	tex.sources.push_back(Src::floats({90}));
	tex.samplers.push_back(BdaeWriter::Sampler{1, 2, 3});
	tex.defaults = {0, 0, 0, 2, 1};
	const CColladaDatabase& db = open({anim(16, Src::times({0, 100}), Src::packed({255, 0, 0, 0, 0, 255})),
		anim(26, Src::times({0, 100, 200, 300}), Src::floats({0.5f, 2.f, -1.f, 1.f})), tex});
	f32 light[4] = {0, 0, 0, 0.25f};
	CLightColorEx::getInstance()->getValue(db.image(), *db.getAnimation(0), 50, light, true);
	EXPECT_FLOAT_EQ(0.5f, light[0]);
	EXPECT_FLOAT_EQ(0.f, light[1]);
	EXPECT_FLOAT_EQ(0.5f, light[2]);
	EXPECT_FLOAT_EQ(0.25f, light[3]);
	f32 three[] = {1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1}, w[] = {0, 0, 2};
	CLightColorEx::getInstance()->getBlendedValue(three, w, 3, light);
	EXPECT_FLOAT_EQ(1.f, light[2]);
	EXPECT_FLOAT_EQ(0.f, light[0]);

	// opacity is clamped to [0, 1] before it becomes the diffuse alpha
	video::SMaterial m;
	struct Case
	{
		s32 time;
		u32 alpha;
	};
	for (const Case& c : {Case{0, 127}, Case{100, 255}, Case{200, 0}, Case{300, 255}})
	{
		CTransparencyEx::getInstance()->applyValue(db.image(), *db.getAnimation(1), c.time, &m, false);
		EXPECT_EQ(c.alpha, m.getDiffuseColor().getAlpha()) << c.time;
	}
	// applying a material value takes only its alpha
	video::SMaterial other;
	other.setDiffuseColor(video::SColor(0x40123456u));
	other.setMaterialType(video::EMT_TRANSPARENT_ALPHA_CHANNEL);
	CTransparencyEx::getInstance()->applyValue(&other, &m);
	EXPECT_EQ(0x40u, m.getDiffuseColor().getAlpha());
	EXPECT_EQ(0xFFFFFFu, m.getDiffuseColor().color & 0xFFFFFFu);
	EXPECT_EQ((u32)video::EMT_SOLID, m.getMaterialType());

	f32 v[5] = {};
	CTextureTransformEx::getInstance()->getValue(db.image(), *db.getAnimation(2), 0, v, true);
	EXPECT_FLOAT_EQ(0.25f, v[0]);
	EXPECT_FLOAT_EQ(90.f, v[2]);
	EXPECT_FLOAT_EQ(2.f, v[3]);
	const f32 offset[5] = {0.25f, 0, 0, 1, 1}, turn[5] = {0, 0, 90, 1, 1};
	CTextureTransformEx::getInstance()->applyValue(const_cast<f32*>(offset), &m);
	const core::CMatrix4<f32>* M = m.getTextureMatrix(0);
	ASSERT_NE(nullptr, M);
	EXPECT_FLOAT_EQ(1.f, (*M)[0]);
	EXPECT_FLOAT_EQ(1.f, (*M)[5]);
	EXPECT_FLOAT_EQ(0.25f, (*M)[8]);
	EXPECT_NEAR(0.f, (*M)[9], 1e-6f);
	CTextureTransformEx::getInstance()->applyValue(const_cast<f32*>(turn), &m);
	EXPECT_NEAR(0.f, (*M)[0], 1e-5f);
	EXPECT_NEAR(1.f, (*M)[1], 1e-5f);
	EXPECT_NEAR(-1.f, (*M)[4], 1e-5f);
	EXPECT_NEAR(1.f, (*M)[8], 1e-5f);
	f32 none[5];
	CTextureTransformEx::getInstance()->getBlendedValue(nullptr, nullptr, 0, none);
	EXPECT_EQ((std::vector<f32>{0, 0, 0, 1, 1}), std::vector<f32>(none, none + 5));
	// an effect's rest rotation is in radians; the value takes degrees
	const f32 rest[5] = {0, 0, 3.141596f / 2, 1, 1};
	f32 converted[5];
	CTextureTransformEx::getInstance()->getRestValue(rest, converted);
	EXPECT_NEAR(90.f, converted[2], 1e-3f);
}

TEST_F(AssetAnimationTrackTest, ImageListsLoopOnTheirLastKeyTime)
{
	BdaeWriter w;
	w.images = {{"seq", "", 1, {"a.png", "b.png", "c.png"}}, {"still", "", 1, {"a.png"}}};
	writePicture("a.png", 255, 0, 0);
	writePicture("b.png", 0, 255, 0);
	writePicture("c.png", 0, 0, 255);
	writeFile("img.bdae", w.build());
	CColladaDatabase db("img.bdae", &CColladaDatabase::DefaultFactory);
	CImage* still = db.constructImage(1);
	ASSERT_NE(nullptr, still);
	const SImage* seq = db.getImage(0);
	const SImageSequence* s = db.image().ref<SImageSequence>(seq->Texture);
	ASSERT_NE(nullptr, s);
	CImageFileList list(db.image(), s->Animation, db.getResFile());
	EXPECT_EQ(200, list.getPeriod());
	video::ITexture* frames[3] = {};
	for (s32 i = 0; i < 3; ++i)
		list.getValue(i * 100 + 400, &frames[i]);
	EXPECT_NE(nullptr, frames[0]);
	EXPECT_NE(frames[0], frames[1]);
	video::ITexture* t = nullptr;
	list.getValue(250, &t);
	EXPECT_EQ(frames[0], t);
	list.getValue(150, &t);
	EXPECT_EQ(frames[1], t);
	// a list whose last key time is 0 does not wrap (no division by zero)
	const SImageSequence* one = db.image().ref<SImageSequence>(db.getImage(1)->Texture);
	CImageFileList single(db.image(), one->Animation, db.getResFile());
	EXPECT_EQ(0, single.getPeriod());
	t = nullptr;
	single.getValue(12345, &t);
	EXPECT_EQ(still->CurrentTexture, t);
	still->drop();
}

} // namespace

namespace
{

//! The ten-word track is abstract: a holder names it.
class TenWordTrack : public CSrt
{
public:
	using CSrt::CSrt;
	const c8* getName() const override { return "TenWordTrack"; }
	const CAnimationTrackEx* getAnimationTrackEx() const override { return nullptr; }
};

std::vector<f32> floatsOf(const void* p, size_t n)
{
	const f32* f = static_cast<const f32*>(p);
	return std::vector<f32>(f, f + n);
}

} // namespace

TEST_F(AssetAnimationTrackTest, WeightedKeyOperationsMixIntoTheOutput)
{
	const CColladaDatabase& db = open({anim(1, Src::times({0, 1000}), Src::floats({0, 0, 0, 10, 20, 30})),
		anim(5, Src::times({0, 100}), Src::floats({0, 0, 0, 1, 0, 1, 0, 0})),
		anim(9, Src::times({0, 100}), Src::floats({3.14159265f, 0})), anim(28, Src::times({0}), Src::floats({4}))});
	const SAnimation& move = *db.getAnimation(0);
	const SAnimation& turn = *db.getAnimation(1);
	const SAnimation& angle = *db.getAnimation(2);

	// the handler: vectors mix component by component, rotations by slerp
	V3 out{{1, 1, 1}};
	CPositionEx::getInstance()->getKeyBasedValue(db.image(), move, 0, 1, 0.25f, &out, 0.5f);
	EXPECT_EQ((std::vector<f32>{1.75f, 3, 4.25f}), floatsOf(&out, 3));
	CPositionEx::getInstance()->getKeyBasedValue(db.image(), move, 1, &out, 0.f);
	EXPECT_EQ((std::vector<f32>{1.75f, 3, 4.25f}), floatsOf(&out, 3));
	CPositionEx::getInstance()->getKeyBasedValue(db.image(), move, 1, &out, 1.f);
	EXPECT_EQ((std::vector<f32>{10, 20, 30}), floatsOf(&out, 3));
	// a key past the keys names nothing
	CPositionEx::getInstance()->getKeyBasedValue(db.image(), move, 2, &out, 1.f);
	CPositionEx::getInstance()->getKeyBasedValue(db.image(), move, 0, 2, 0.5f, &out, 1.f);
	EXPECT_EQ((std::vector<f32>{10, 20, 30}), floatsOf(&out, 3));
	core::quaternion q(0, 0, 0, 1), half;
	half.slerp(core::quaternion(0, 0, 0, 1), core::quaternion(0, 1, 0, 0), 0.5f);
	CQuaternionEx::getInstance()->getKeyBasedValue(db.image(), turn, 1, &q, 0.5f);
	EXPECT_NEAR(half.Y, q.Y, 1e-5f);
	EXPECT_NEAR(half.W, q.W, 1e-5f);
	// kinds without weighting leave the output: the angle handler and the scalars
	q = core::quaternion(0, 0, 0, 1);
	CQuaternionAngleEx::getInstance()->getKeyBasedValue(db.image(), angle, 0, &q, 1.f);
	CQuaternionAngleEx::getInstance()->getKeyBasedValue(db.image(), angle, 0, 1, 0.5f, &q, 1.f);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), q);
	f32 scalar = -1;
	CFloatEx::getInstance()->getKeyBasedValue(db.image(), *db.getAnimation(3), 0, &scalar, 1.f);
	CFloatEx::getInstance()->getValue(db.image(), *db.getAnimation(3), 0, &scalar, 1.f, true);
	EXPECT_EQ(-1.f, scalar);

	// the per-animation tracks give the same, and the angle track weights a rotation
	// about y whatever the output holds, where its handler does nothing
	CAnimationTrack* position = db.constructAnimation(0);
	CAnimationTrack* byAngle = db.constructAnimation(2);
	ASSERT_NE(nullptr, position);
	ASSERT_NE(nullptr, byAngle);
	out = V3{{1, 1, 1}};
	position->getKeyBasedValue(0, 1, 0.25f, &out, 0.5f);
	EXPECT_EQ((std::vector<f32>{1.75f, 3, 4.25f}), floatsOf(&out, 3));
	q = core::quaternion(0.7071f, 0, 0, 0.7071f);
	byAngle->getKeyBasedValue(0, &q, 1.f);
	EXPECT_NEAR(1.f, q.Y, 1e-5f);
	EXPECT_NEAR(0.f, q.X, 1e-5f);
	q = core::quaternion(0.7071f, 0, 0, 0.7071f);
	byAngle->getValue(50, &q, 1.f, true);
	EXPECT_NEAR(std::sin(3.14159265f / 4), q.Y, 1e-5f);
	EXPECT_NEAR(0.f, q.X, 1e-5f);
	q = core::quaternion(0, 0, 0, 1);
	CQuaternionAngleEx::getInstance()->getValue(db.image(), angle, 50, &q, 1.f, true);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), q);
	position->drop();
	byAngle->drop();
}

TEST_F(AssetAnimationTrackTest, WeightedBlendsOfTracksMixTheBlendIntoTheOutput)
{
	const CColladaDatabase& db = open({anim(1, Src::times({0}), Src::floats({0, 0, 0})),
		anim(9, Src::times({0}), Src::floats({0})), anim(28, Src::times({0}), Src::floats({0}))});
	CAnimationTrack* position = db.constructAnimation(0);
	CAnimationTrack* byAngle = db.constructAnimation(1);
	CAnimationTrack* scalar = db.constructAnimation(2);
	ASSERT_NE(nullptr, position);
	ASSERT_NE(nullptr, byAngle);
	ASSERT_NE(nullptr, scalar);

	f32 vectors[] = {0, 0, 0, 10, 0, 0};
	f32 even[] = {1, 1};
	struct Case
	{
		s32 count;
		f32 weight;
		std::vector<f32> expected;
	};
	// blend (5, 0, 0); no values blend to (0, 0, 0) before the mixing
	for (const Case& c : {Case{2, 0.5f, {4.5f, 2, 2}}, Case{2, 0.f, {4, 4, 4}}, Case{2, 1.f, {5, 0, 0}},
			 Case{0, 0.5f, {2, 2, 2}}})
	{
		V3 out{{4, 4, 4}};
		position->getBlendedValue(vectors, even, c.count, &out, c.weight);
		EXPECT_EQ(c.expected, floatsOf(&out, 3)) << c.count << " " << c.weight;
		V3 viaHandler{{4, 4, 4}};
		CPositionEx::getInstance()->getBlendedValue(vectors, even, c.count, &viaHandler, c.weight);
		EXPECT_EQ(c.expected, floatsOf(&viaHandler, 3));
		// a track applies its weighted blend; the handler's weighted apply changes nothing
		V3 applied{{4, 4, 4}};
		position->applyBlendedValue(vectors, even, c.count, &applied, c.weight);
		EXPECT_EQ(c.expected, floatsOf(&applied, 3));
		CPositionEx::getInstance()->applyBlendedValue(vectors, even, c.count, &applied, 0.5f);
		EXPECT_EQ(c.expected, floatsOf(&applied, 3));
	}

	// rotations: the angle track blends as a rotation; its handler leaves the output
	const core::quaternion rotations[] = {core::quaternion(0, 0, 0, 1), core::quaternion(0, 1, 0, 0)};
	core::quaternion half;
	half.slerp(rotations[0], rotations[1], 0.5f);
	f32 halves[] = {0.5f, 0.5f};
	core::quaternion q(1, 0, 0, 0);
	byAngle->getBlendedValue(const_cast<core::quaternion*>(rotations), halves, 2, &q, 1.f);
	EXPECT_NEAR(half.Y, q.Y, 1e-5f);
	EXPECT_NEAR(half.W, q.W, 1e-5f);
	q = core::quaternion(1, 0, 0, 0);
	CQuaternionAngleEx::getInstance()->getBlendedValue(const_cast<core::quaternion*>(rotations), halves, 2, &q, 1.f);
	EXPECT_EQ(core::quaternion(1, 0, 0, 0), q);
	// no rotations: the identity, mixed in
	q = core::quaternion(1, 0, 0, 0);
	byAngle->getBlendedValue(nullptr, nullptr, 0, &q, 1.f);
	EXPECT_EQ(core::quaternion(0, 0, 0, 1), q);

	f32 kept = 3;
	scalar->getBlendedValue(vectors, even, 2, &kept, 1.f);
	EXPECT_EQ(3.f, kept);
	position->drop();
	byAngle->drop();
	scalar->drop();
}

TEST_F(AssetAnimationTrackTest, WeightedApplyingOfKeysChangesNoTargetOfAnyKind)
{
	// every code with a track, on keys long enough for any kind's values
	std::vector<BdaeWriter::Animation> animations;
	std::vector<f32> values(20);
	for (size_t i = 0; i < values.size(); ++i)
		values[i] = 0.25f * static_cast<f32>(i + 1);
	for (u32 type = 1; type <= 61; ++type)
		animations.push_back(anim(type, Src::times({0, 100}), Src::floats(values)));
	const CColladaDatabase& db = open(animations);
	u8 before[sizeof(video::SMaterial) + 64];
	for (size_t i = 0; i < sizeof(before); ++i)
		before[i] = static_cast<u8>(i * 7 + 1);
	f32 weights[] = {1, 1};
	u32 tracks = 0;
	for (s32 i = 0; i < static_cast<s32>(animations.size()); ++i)
	{
		CAnimationTrack* t = db.constructAnimation(i);
		if (!t)
			continue;
		++tracks;
		ASSERT_TRUE(t->isValid()) << t->getName();
		u8 target[sizeof(before)];
		std::memcpy(target, before, sizeof(before));
		s32 key = 0;
		for (f32 w : {0.f, 0.5f, 1.f})
		{
			t->applyValue(50, target, w, true);
			t->applyValue(100, target, key, w, true);
			t->applyKeyBasedValue(0, 1, 0.5f, target, w);
			t->applyKeyBasedValue(1, target, w);
			if (const CAnimationTrackEx* h = t->getAnimationTrackEx())
			{
				const SAnimation& a = *db.getAnimation(i);
				h->applyValue(db.image(), a, 50, target, w, true);
				h->applyValue(db.image(), a, 100, target, key, w, true);
				h->applyKeyBasedValue(db.image(), a, 0, 1, 0.5f, target, w);
				h->applyKeyBasedValue(db.image(), a, 1, target, w);
				h->applyBlendedValue(values.data(), weights, 2, target, w);
			}
		}
		EXPECT_EQ(0, std::memcmp(before, target, sizeof(before))) << t->getName() << " " << i + 1;
		t->drop();
	}
	EXPECT_GT(tracks, 50u);
}

TEST_F(AssetAnimationTrackTest, TenWordKeysAreCopiedWhole)
{
	std::vector<f32> words(20);
	for (size_t i = 0; i < words.size(); ++i)
		words[i] = static_cast<f32>(i);
	const CColladaDatabase& db = open({anim(1, Src::times({0, 100}), Src::floats(words)),
		anim(1, Src::times({0, 100}), Src::floats({1, 2, 3}))});
	TenWordTrack* track = new (EMH_DEFAULT) TenWordTrack(db.image(), *db.getAnimation(0));
	f32 out[10];
	track->GetKeyBasedValue(1, out);
	EXPECT_EQ(std::vector<f32>(words.begin() + 10, words.end()), floatsOf(out, 10));
	// the two-key form takes the first key whole, whatever the second and the fraction
	track->GetKeyBasedValue(0, 1, 0.75f, out);
	EXPECT_EQ(std::vector<f32>(words.begin(), words.begin() + 10), floatsOf(out, 10));
	track->GetKeyBasedValue(1, 0, 0.25f, out);
	EXPECT_EQ(std::vector<f32>(words.begin() + 10, words.end()), floatsOf(out, 10));
	// keys that are not there, and keys shorter than ten words, give nothing
	track->GetKeyBasedValue(2, out);
	track->GetKeyBasedValue(-1, 0, 0.f, out);
	EXPECT_EQ(std::vector<f32>(words.begin() + 10, words.end()), floatsOf(out, 10));
	track->drop();
	TenWordTrack* shortKeys = new (EMH_DEFAULT) TenWordTrack(db.image(), *db.getAnimation(1));
	EXPECT_FALSE(shortKeys->isValid());
	shortKeys->GetKeyBasedValue(0, out);
	EXPECT_EQ(10.f, out[0]);
	shortKeys->drop();
}
