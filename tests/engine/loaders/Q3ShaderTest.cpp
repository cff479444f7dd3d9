// Shader scripts: the parser's tokens and groups, finding shaders and their script
// files, the keyword and number readers, and the materials shaders give level faces.
#include "engine/loaders/CBSPMeshFileLoader.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/Q3LevelFixture.h"

#include <cmath>

using namespace ruv;
using namespace ruv::scene;

namespace
{

class Q3ShaderTest : public kvtest::Q3LevelTestBase
{
protected:
	//! A level that holds only the shaders of one script file (one reference for the caller).
	IQ3LevelMesh* script(const std::string& name, const std::string& text)
	{
		file(name, text);
		CBSPMeshFileLoader loader(Smgr, FileSystem);
		return static_cast<IQ3LevelMesh*>(loadWith(&loader, "", name.c_str()));
	}

	//! Every shader after "noshader" as name:[body vars][stage vars]..., vars as name=content.
	static std::string dump(IQ3LevelMesh* level)
	{
		std::string out;
		for (u32 s = 1; level->getShader(s); ++s)
		{
			const quake3::SShader* shader = level->getShader(s);
			out += std::string(shader->name.c_str()) + ":";
			for (u32 g = 1; g < shader->getGroupCount(); ++g)
			{
				out += "[";
				const quake3::SVarGroup& group = shader->getGroup(g);
				for (u32 v = 0; v < group.variables.size(); ++v)
					out += std::string(v ? "," : "") + group.variables[v].name.c_str() + "=" +
						group.variables[v].content.c_str();
				out += "]";
			}
			out += ";";
		}
		return out;
	}

	kvtest::CapturingLogger Log;
};

std::string withZero(const std::string& a, const std::string& b) { return a + std::string(1, '\0') + b; }

} // namespace

TEST_F(Q3ShaderTest, ParserCutsTokensAndGroupsAsTheTextSays)
{
	const struct
	{
		const char* what;
		std::string text;
		const char* shaders;
	} cases[] = {
		{"stages", "s1\r\n{\r\ncull none\r\n{\r\nmap a.tga\r\nrgbGen Vertex\r\n}\r\n}\r\n", "s1:[cull=none][map=a.tga,rgbgen=vertex];"},
		{"bare line feed stays in the word", "s2\r\n{\r\nsurfaceparm trans\nmore\r\n}\r\n", "s2:[surfaceparm=trans\nmore];"},
		{"brace after the name drops it", "s3 {\r\nx y\r\n}\r\n", ""},
		{"setting before a closing brace is dropped", "s4\r\n{\r\na b }\r\n", "s4:[];"},
		{"comment swallows its line feed", "s5\r\n{\r\na b // note\r\nc d\r\n}\r\n", "s5:[a=b c d];"},
		{"slashes", "s6\r\n{\r\nx/y / z /w\r\n}\r\n", "s6:[x/y=z w];"},
		{"quoted words, lower case, empty first", "S7\r\n{\r\n\"\" \"Key\" \"A B\"\r\n}\r\n", "s7:[key=a b];"},
		{"zero byte ends the text", withZero("s8\r\n{\r\n}\r\n", "s9\r\n{\r\n}\r\n"), "s8:[];"},
		{"unclosed block never arrives", "s10\r\n{\r\n}\r\ns11\r\n{\r\nx", "s10:[];"},
		{"unterminated quote ends the parse", "s12\r\n{\r\n}\r\n\"s13\r\n{\r\n}\r\n", "s12:[];"},
		{"three levels keep the block open", "s14\r\n{\r\n{\r\n{\r\n}\r\n}\r\n}\r\ns15\r\n{\r\n}\r\n", ""},
	};
	int n = 0;
	for (const auto& c : cases)
	{
		IQ3LevelMesh* level = script("scripts/p" + std::to_string(n++) + ".shader", c.text);
		ASSERT_NE(level, nullptr) << c.what;
		EXPECT_EQ(level->getMesh(0), nullptr);
		EXPECT_EQ(dump(level), c.shaders) << c.what;
		level->drop();
	}
}

TEST_F(Q3ShaderTest, ShadersAreFoundInTheScriptOfTheirFolderOnce)
{
	file("scripts/common.shader", kvtest::writeShaderScript({{"common/a", {}, {}}, {"common/b", {}, {}}}));
	file("scripts/base_wall.shader", kvtest::writeShaderScript({{"textures/base_wall/concrete", {"cull none"}, {}}}));
	file("scripts.shader", kvtest::writeShaderScript({{"flat", {}, {}}}));
	CQ3LevelMesh level(FileSystem, Smgr);

	const u32 kFirst = 0;
	// "noshader" first, then the common script's shaders
	ASSERT_NE(level.getShader(kFirst), nullptr);
	EXPECT_STREQ(level.getShader(kFirst)->name.c_str(), "noshader");
	ASSERT_NE(level.getShader(2u), nullptr);
	EXPECT_STREQ(level.getShader(2u)->name.c_str(), "common/b");
	EXPECT_EQ(level.getShader(2u)->ID, 2u);
	EXPECT_EQ(level.getShader(65536u), level.getShader(kFirst)); // only the low 16 bits count
	EXPECT_EQ(level.getShader(0xFFFFFFFFu), nullptr);

	EXPECT_EQ(level.getShader("Textures/base_wall/concrete", false), nullptr); // names are lower case
	const quake3::SShader* concrete = level.getShader("textures\\base_wall\\concrete", false);
	ASSERT_NE(concrete, nullptr);
	EXPECT_EQ(level.getShader("textures/base_wall/other", false), nullptr);
	int reads = 0;
	for (const auto& line : Log.lines())
		reads += line.text.find("Loaded shader: scripts/base_wall.shader for ") == 0;
	EXPECT_EQ(reads, 1);
	EXPECT_NE(level.getShader("flat", false), nullptr); // no folder: "scripts" + ".shader"

	// records stay where they are while further scripts are read
	for (int i = 0; i < 40; ++i)
	{
		const std::string name = "textures/f" + std::to_string(i) + "/s";
		file("scripts/f" + std::to_string(i) + ".shader", kvtest::writeShaderScript({{name, {}, {}}}));
		ASSERT_NE(level.getShader(name.c_str(), false), nullptr);
	}
	EXPECT_EQ(level.getShader("textures/base_wall/concrete", false), concrete);
	EXPECT_STREQ(concrete->getGroup(1).get("cull").c_str(), "none");
}

TEST_F(Q3ShaderTest, NumbersAreReadAsTheScriptsWriteThem)
{
	const struct
	{
		const char* text;
		f32 first;
		f32 second;
	} cases[] = {{"-0.25 7", -0.25f, 7.f}, {"1.5e-2 3", 0.015f, 3.f}, {"1e5", 1.f, 5.f}, {"", 0.f, 0.f},
		{"0.12345678901234567890123 2", 0.123456789f, 2.f}, {"2.0000000000000000000001 -1", 2.f, -1.f}};
	for (const auto& c : cases)
	{
		const core::stringc text(c.text);
		u32 pos = 0;
		EXPECT_FLOAT_EQ(quake3::getAsFloat(text, pos), c.first) << c.text;
		EXPECT_FLOAT_EQ(quake3::getAsFloat(text, pos), c.second) << c.text;
		EXPECT_LE(pos, text.size());
	}

	const c8* list[] = {"gl_one", "gl_one_minus_src_alpha"};
	u32 pos = 0;
	EXPECT_EQ(quake3::isEqual(core::stringc("gl_one_minus_src_alpha x"), pos, list, 2), 1);
	EXPECT_EQ(pos, 23u);
	pos = 0;
	EXPECT_EQ(quake3::isEqual(core::stringc("gl_ones"), pos, list, 2), -2);
	EXPECT_EQ(pos, 0u);
}

TEST_F(Q3ShaderTest, WavesEvaluateEachForm)
{
	quake3::SModifierFunction f;
	u32 pos = 0;
	quake3::getModifierFunc(f, core::stringc("triangle 1 2 0 1"), pos);
	EXPECT_EQ(f.waveForm, 3);
	EXPECT_FLOAT_EQ(f.evaluate(0.25f), 1.f + (2.f * 0.25f - 1.f) * 2.f);
	EXPECT_FLOAT_EQ(f.evaluate(0.75f), 1.f + (2.f - 2.f * 0.75f) * 2.f);
	const struct
	{
		const char* wave;
		f32 at;
		f32 value;
	} cases[] = {{"sin 0 1 0 1", 0.25f, 1.f}, {"cos 0 1 0 1", 0.5f, -1.f}, {"square 0 1 0 1", 0.4f, 1.f},
		{"square 0 1 0 1", 0.6f, -1.f}, {"sawtooth 0 1 0 2", 0.3f, 0.6f}, {"inversesawtooth 0 1 0 1", 0.25f, 0.75f},
		{"0.5 0.5 0.25 1", 0.f, 1.f}};
	for (const auto& c : cases)
	{
		quake3::SModifierFunction g;
		u32 p = 0;
		quake3::getModifierFunc(g, core::stringc(c.wave), p);
		EXPECT_NEAR(g.evaluate(c.at), c.value, 1e-5) << c.wave;
	}
}

TEST_F(Q3ShaderTest, BlendCullingAndDepthSettingsMapToMaterials)
{
	const struct
	{
		const char* text;
		s32 type;
		f32 param;
		bool transparent;
	} blends[] = {{"gl_one gl_zero", 0, 0.f, false}, {"gl_one gl_one", 13, 0.f, true}, {"add", 13, 0.f, true},
		{"filter", 24, 262656.f, false}, {"gl_dst_color gl_zero", 24, (f32)((4 << 16) | (2 << 8)), true},
		{"gl_src_color gl_zero", 24, (f32)((4 << 16) | (4 << 8)), false}, {"gl_zero", 24, -2.f, true},
		{"gl_src_alpha gl_one_minus_src_alpha", 14, 1.f / 255.f, true}, {"blend", 14, 1.f / 255.f, true},
		{"ge128", 15, 0.5f, true}, {"gt0", 15, 1.f / 255.f, true}, {"unknown", 0, 0.f, false}, {"", 0, 0.f, false}};
	for (const auto& b : blends)
	{
		quake3::SBlendFunc f;
		quake3::getBlendFunc(core::stringc(b.text), f);
		EXPECT_EQ(f.type, b.type) << b.text;
		EXPECT_FLOAT_EQ(f.param, b.param) << b.text;
		EXPECT_EQ(f.isTransparent, b.transparent) << b.text;
	}

	for (const char* off : {"none", "disable", "disable now"})
		EXPECT_FALSE(quake3::isDisabled(core::stringc(off))) << off;
	for (const char* on : {"", "back", "front", "nonesuch"})
		EXPECT_TRUE(quake3::isDisabled(core::stringc(on))) << on;
	EXPECT_EQ(quake3::getDepthFunction(core::stringc("equal")), 1u);
	EXPECT_EQ(quake3::getDepthFunction(core::stringc("lequal")), 1u);
	EXPECT_EQ(quake3::getDepthFunction(core::stringc("")), 3u);
	EXPECT_EQ(quake3::getDepthFunction(core::stringc("greater")), 3u);
}

TEST_F(Q3ShaderTest, TextureListsGiveOneEntryPerWord)
{
	texture("a.tga");
	texture("b.tga");
	const struct
	{
		const char* text;
		std::vector<bool> found;
	} cases[] = {{"a.tga b", {true, true}}, {"a.png", {true}}, {"a  b", {true, false, true}}, {"", {false}},
		{"missing.tga ", {false, false}}};
	for (const auto& c : cases)
	{
		core::array<video::ITexture*> textures;
		u32 pos = 0;
		quake3::getTextures(textures, core::stringc(c.text), pos, FileSystem, Driver);
		ASSERT_EQ(textures.size(), c.found.size()) << c.text;
		for (u32 i = 0; i < textures.size(); ++i)
			EXPECT_EQ(textures[i] != nullptr, c.found[i]) << c.text << " word " << i;
	}
}

TEST_F(Q3ShaderTest, ShadersSetTheMaterialsOfTheirFaces)
{
	const struct
	{
		const char* what;
		kvtest::ShaderScript shader;
		video::E_MATERIAL_TYPE type;
		bool lightmap;
		bool culling;
		u32 flags;
	} cases[] = {
		{"no stages keeps the lightmap", {"", {}, {}}, video::EMT_LIGHTMAP_M4, true, true, 0x10000},
		{"nolightmap", {"", {"surfaceparm nolightmap", "cull disable"}, {}}, video::EMT_SOLID, false, false, 0x10000},
		{"one adding stage", {"", {}, {{"map $lightmap", "blendfunc add"}}}, video::EMT_TRANSPARENT_ADD_COLOR, true, true, 0x10000},
		{"second stage without blending", {"", {}, {{"blendfunc add"}, {"depthwrite"}}}, video::EMT_SOLID, true, true, 0x30000},
		{"alphafunc over blendfunc", {"", {}, {{"blendfunc add", "alphafunc gt0"}}}, video::EMT_TRANSPARENT_ALPHA_CHANNEL_REF, true, true, 0x10000},
		{"three stages", {"", {}, {{"blendfunc add"}, {"blendfunc filter"}, {"blendfunc blend"}}}, video::EMT_ONETEXTURE_BLEND, true, true, 0},
	};
	int n = 0;
	for (auto c : cases)
	{
		const std::string name = "textures/m/s" + std::to_string(n++);
		c.shader.name = name;
		file("scripts/m.shader", kvtest::writeShaderScript({c.shader}));
		kvtest::BspLevel l;
		l.textures = {name};
		l.lightmaps = {kvtest::solidLightmap(5, 5, 5)};
		kvtest::addQuad(l, 0, 0, 1, 1, 0, 0, 0);
		IQ3LevelMesh* m = level(l, ("maps/m" + std::to_string(n) + ".bsp").c_str());
		ASSERT_NE(m, nullptr) << c.what;
		ASSERT_EQ(m->getMesh(1)->getMeshBufferCount(), 1u) << c.what;
		const video::SMaterial& mat = m->getMesh(1)->getMeshBuffer(0)->getMaterial();
		EXPECT_EQ(mat.getMaterialType(), c.type) << c.what;
		EXPECT_EQ(mat.getTexture(1) != nullptr, c.lightmap) << c.what;
		EXPECT_EQ(mat.getFlag(video::EMF_BACK_FACE_CULLING), c.culling) << c.what;
		const quake3::SShader* shader = m->getShader(name.c_str(), false);
		ASSERT_NE(shader, nullptr) << c.what;
		EXPECT_EQ((u32)(s32)mat.getMaterialTypeParam2(), shader->ID | c.flags) << c.what;
		// the vertices of shader faces keep their colours
		EXPECT_EQ(kvtest::levelBuffer(m, 1, 0)->Vertices[0].Color, video::SColor(0xFFFFFFFFu)) << c.what;
	}
}
