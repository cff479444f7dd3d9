#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"

#include "tests/engine/support/AssetTestSupport.h"

#include <cmath>

using namespace ruv;
using namespace ruv::collada;
using kvtest::BdaeWriter;

namespace
{

class AssetMaterialTest : public kvtest::AssetTest
{
protected:
	// Material 0 of a file with the effect and material records, and two pictures.
	CMaterial* make(const BdaeWriter::Effect& effect, BdaeWriter::Material material, IRootSceneNode* root = nullptr)
	{
		// the file of the case before leaves the cache with its last handle
		Db = CColladaDatabase();
		BdaeWriter w;
		w.images = {{"red", "red.png"}, {"green", "green.png"}, {"seq", "", 1, {"red.png", "green.png"}}};
		w.effects = {effect};
		material.id = "mat";
		w.materials = {material};
		writePicture("red.png");
		writePicture("green.png", 0, 255, 0);
		writeFile("m.bdae", w.build());
		Db = CColladaDatabase("m.bdae", &CColladaDatabase::DefaultFactory);
		return Db.constructMaterial(0, root);
	}
	static BdaeWriter::Effect colour(uint32_t diffuse, float transparency = 1)
	{
		BdaeWriter::Effect e;
		e.id = "fx";
		e.diffuse.color = diffuse;
		e.transparency = transparency;
		return e;
	}
	static BdaeWriter::Effect textured(std::vector<BdaeWriter::TextureEntry> entries, uint32_t image = 0)
	{
		BdaeWriter::Effect e;
		e.id = "fx";
		e.images = {image};
		e.samplers = {0};
		e.diffuse.kind = 1;
		e.diffuse.textures = std::move(entries);
		return e;
	}
	video::ITexture* picture(const char* name) { return Driver->getTexture(name); }

	CColladaDatabase Db;
};

TEST_F(AssetMaterialTest, ColourEffectsScaleTheAlphaAndChooseTheType)
{
	struct Case
	{
		float transparency;
		uint32_t alpha;
		video::E_MATERIAL_TYPE type;
	};
	// the alpha scaled by the transparency, kept within a byte
	const Case cases[] = {{0.5f, 100, video::EMT_TRANSPARENT_ALPHA_CHANNEL}, {1.f, 200, video::EMT_SOLID},
		{2.f, 255, video::EMT_TRANSPARENT_ALPHA_CHANNEL}, {-1.f, 0, video::EMT_TRANSPARENT_ALPHA_CHANNEL},
		{std::nanf(""), 200, video::EMT_TRANSPARENT_ALPHA_CHANNEL}};
	for (const Case& c : cases)
	{
		CMaterial* m = make(colour(0xC8102030u, c.transparency), {});
		ASSERT_NE(nullptr, m);
		EXPECT_EQ(c.alpha, m->getMaterial().getDiffuseColor().getAlpha()) << c.transparency;
		EXPECT_EQ(0x102030u, m->getMaterial().getDiffuseColor().color & 0xFFFFFFu);
		EXPECT_EQ(c.type, m->getMaterial().getMaterialType()) << c.transparency;
		EXPECT_STREQ("mat", m->getName());
		m->drop();
	}
}

TEST_F(AssetMaterialTest, DiffuseTexturesFillLayersWithTheirMatrices)
{
	std::vector<BdaeWriter::TextureEntry> entries(5);
	entries[1].scaleU = 2;
	entries[2].rotation = 1.5707964f;
	entries[2].offsetU = 0.25f;
	CMaterial* m = make(textured(entries), {});
	ASSERT_NE(nullptr, m);
	const video::SMaterial& r = m->getMaterial();
	for (u32 i = 0; i < 4; ++i)
		EXPECT_EQ(picture("red.png"), r.getTexture(i)) << i;
	EXPECT_EQ(nullptr, r.getTextureMatrix(0));
	ASSERT_NE(nullptr, r.getTextureMatrix(1));
	EXPECT_EQ(2.f, (*r.getTextureMatrix(1))[0]);
	ASSERT_NE(nullptr, r.getTextureMatrix(2));
	EXPECT_NEAR(1.f, (*r.getTextureMatrix(2))[1], 1e-6);
	EXPECT_NEAR(-1.f, (*r.getTextureMatrix(2))[4], 1e-6);
	EXPECT_EQ(0.25f, (*r.getTextureMatrix(2))[8]);
	EXPECT_EQ(nullptr, m->getImage());
	m->drop();
}

TEST_F(AssetMaterialTest, ImageSequencesShareOneImageObjectOfTheRoot)
{
	CRootSceneNode root{CColladaDatabase()};
	BdaeWriter::Effect e = textured({{0}}, 2);
	CMaterial* a = make(e, {}, nullptr);
	a->drop();
	CRootSceneNode* scene = new CRootSceneNode(Db);
	a = Db.constructMaterial(0, scene);
	CMaterial* b = Db.constructMaterial(0, scene);
	ASSERT_NE(nullptr, a->getImage());
	EXPECT_EQ(a->getImage(), b->getImage());
	EXPECT_EQ(1u, scene->Images.size());
	EXPECT_STREQ("seq", a->getImage()->UID);
	EXPECT_EQ(picture("red.png"), a->getImage()->CurrentTexture);
	EXPECT_EQ(picture("red.png"), a->getMaterial().getTexture(0));
	a->drop();
	b->drop();
	scene->drop();
}

TEST_F(AssetMaterialTest, RecordFlagsChooseTypeColourAndCulling)
{
	struct Case
	{
		const char* what;
		BdaeWriter::Material m;
		bool ambientMap, doubleSided;
		video::E_MATERIAL_TYPE type;
	};
	BdaeWriter::Material additive;
	additive.additive = 1;
	additive.color = 0xFF0000FFu;
	BdaeWriter::Material reflection;
	reflection.image1 = 0;
	reflection.image2 = 1;
	reflection.typeParam = 0.5f;
	BdaeWriter::Material transReflection = reflection;
	transReflection.transparent = 1;
	BdaeWriter::Material culled;
	culled.backCulling = 0;
	culled.frontCulling = 1;
	const Case cases[] = {
		{"additive", additive, false, false, video::EMT_TRANSPARENT_ADD_COLOR},
		{"additive with light map", additive, true, false, video::EMT_LIGHTMAP},
		{"reflection", reflection, false, false, video::EMT_REFLECTION_2_LAYER},
		{"transparent reflection", transReflection, false, false, video::EMT_TRANSPARENT_REFLECTION_2_LAYER},
		{"culling", culled, false, false, video::EMT_SOLID},
		{"double sided", culled, false, true, video::EMT_SOLID},
	};
	for (const Case& c : cases)
	{
		BdaeWriter::Effect e = colour(0xFFFFFFFFu);
		e.doubleSided = c.doubleSided;
		e.images = {1};
		e.samplers = {0};
		e.specular.color = 0xFF00FF00u;
		e.shininess = 7;
		if (c.ambientMap)
		{
			e.ambient.kind = 1;
			e.ambient.textures = {{0}};
		}
		CMaterial* m = make(e, c.m);
		ASSERT_NE(nullptr, m) << c.what;
		const video::SMaterial& r = m->getMaterial();
		EXPECT_EQ(c.type, r.getMaterialType()) << c.what;
		EXPECT_EQ(7.f, r.getShininess());
		EXPECT_EQ(0xFF00FF00u, r.getSpecularColor().color);
		if (c.m.additive)
		{
			EXPECT_EQ(0xFF0000FFu, r.getDiffuseColor().color) << c.what;
		}
		if (c.ambientMap)
		{
			EXPECT_EQ(picture("green.png"), r.getTexture(1)) << c.what;
		}
		if (c.m.image2 != BdaeWriter::NONE)
		{
			EXPECT_EQ(picture("red.png"), r.getTexture(0)) << c.what;
			EXPECT_EQ(picture("green.png"), r.getTexture(1)) << c.what;
			EXPECT_EQ(0.5f, r.getMaterialTypeParam());
		}
		const bool back = c.doubleSided ? false : c.m.backCulling != 0;
		const bool front = c.doubleSided ? false : c.m.frontCulling != 0;
		EXPECT_EQ(back, r.getFlag(video::EMF_BACK_FACE_CULLING)) << c.what;
		EXPECT_EQ(front, r.getFlag(video::EMF_FRONT_FACE_CULLING)) << c.what;
		m->drop();
	}
}

TEST_F(AssetMaterialTest, AnEmptyLightMapListNamesNoTexture)
{
	BdaeWriter::Effect e = colour(0xFFFFFFFFu);
	e.ambient.kind = 1;
	CMaterial* m = make(e, {});
	ASSERT_NE(nullptr, m);
	EXPECT_EQ(video::EMT_LIGHTMAP, m->getMaterial().getMaterialType());
	EXPECT_EQ(nullptr, m->getMaterial().getTexture(1));
	m->drop();
}

} // namespace
