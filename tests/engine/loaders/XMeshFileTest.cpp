// X files read into skinned meshes, text and binary: the header refusals, tokens and
// numbers, frames as joints, meshes split by material with duplicated vertices,
// normals, coordinates, colours, textures found in real folders, weights and keys,
// every object's failure message, and hostile counts and indices.
#include "engine/io/IReadFile.h"
#include "engine/loaders/CXMeshFileLoader.h"
#include "engine/loaders/MeshFileBytes.h"
#include "engine/skinned/CSkinnedMesh.h"
#include "engine/skinned/SSkinMeshBuffer.h"
#include "engine/video/ITexture.h"
#include "tests/engine/support/CapturingLogger.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tests/engine/support/SoftwareTextureDriver.h"
#include "tests/support/WorkMeter.h"
#include "tools/writers/MeshFileWriters/XWriter.h"
#include "tools/writers/PngWriter.h"

using namespace ruv;
using namespace ruv::scene;
using kvtest::XFrame;
using kvtest::XMaterial;
using kvtest::XMesh;
using kvtest::XModel;

namespace
{

XMesh quadMesh()
{
	XMesh m;
	m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
	m.faces = {{0, 1, 2, 3}};
	return m;
}

XMaterial colourMaterial(float r, float g, float b)
{
	XMaterial m;
	m.face = {r, g, b, 1};
	return m;
}

class XMeshFileTest : public kvtest::MeshFileTest
{
protected:
	void SetUp() override
	{
		kvtest::MeshFileTest::SetUp();
		Smgr->drop();
		Driver->drop();
		Driver = new (EMH_DEFAULT) kvtest::SoftwareTextureDriver(FileSystem, 64, 64);
		Smgr = new (EMH_DEFAULT) CSceneManager(Driver, FileSystem, nullptr);
	}
	void TearDown() override
	{
		if (Mesh)
			Mesh->drop();
		kvtest::MeshFileTest::TearDown();
	}
	CSkinnedMesh* load(const std::string& bytes, const char* name = "mem.x")
	{
		if (Mesh)
			Mesh->drop();
		CXMeshFileLoader loader(Smgr, FileSystem);
		Mesh = static_cast<CSkinnedMesh*>(loadWith(&loader, bytes, name));
		return Mesh;
	}
	//! The loader's primitives over a text body after a text header.
	void openText(CXMeshFileLoader& loader, const std::string& body)
	{
		Bytes = kvtest::xTextHeader() + body;
		io::IReadFile* file = FileSystem->createMemoryReadFile(&Bytes[0], (s32)Bytes.size(), "t.x");
		ASSERT_TRUE(loader.readFileIntoMemory(file));
		file->drop();
	}
	void openBinary(CXMeshFileLoader& loader, const std::string& body, bool doubles = false)
	{
		Bytes = std::string(doubles ? "xof 0303bin 0064" : "xof 0303bin 0032") + body;
		io::IReadFile* file = FileSystem->createMemoryReadFile(&Bytes[0], (s32)Bytes.size(), "b.x");
		ASSERT_TRUE(loader.readFileIntoMemory(file));
		file->drop();
	}
	u32 vertexTotal() const
	{
		u32 n = 0;
		for (u32 i = 0; i < Mesh->getMeshBufferCount(); ++i)
			n += Mesh->getMeshBuffer(i)->getVertexCount();
		return n;
	}

	kvtest::CapturingLogger Log;
	CSkinnedMesh* Mesh = nullptr;
};

} // namespace

TEST_F(XMeshFileTest, HeaderRefusalsAndEmptyFile)
{
	const struct
	{
		std::string bytes;
		const char* message;
	} cases[] = {
		{"xof 0303txt", "X File is too small."},
		{"xof 0303txt 003", "X File is too small."},
		{"xyz 0303txt 0032\n", "Not an x file, wrong header."},
		{"xof 0303tzip0032\n", "Only uncompressed x files currently supported."},
		{"xof 0303txt 0016\n", "Float size not supported."},
	};
	for (const auto& c : cases)
	{
		Log.clear();
		EXPECT_EQ(load(c.bytes), nullptr) << c.bytes;
		EXPECT_TRUE(Log.contains(c.message, ELL_WARNING)) << c.bytes;
	}
	// a bare header is a file without objects
	ASSERT_NE(load("xof 0303txt 0032"), nullptr);
	EXPECT_EQ(Mesh->getMeshBufferCount(), 0u);
	EXPECT_FALSE(CXMeshFileLoader(Smgr, FileSystem).isALoadableFileExtension("a.X"));
	EXPECT_TRUE(CXMeshFileLoader(Smgr, FileSystem).isALoadableFileExtension("dir/a.x"));
}

TEST_F(XMeshFileTest, TextTokensNumbersAndChecks)
{
	CXMeshFileLoader loader(Smgr, FileSystem);
	openText(loader, "Mesh{ a;b x//y // note\n# more\n}");
	for (const char* t : {"Mesh", "{", "a", ";", "b", "x//y", "}", ""})
		EXPECT_STREQ(loader.getNextToken().c_str(), t);

	openText(loader, "  -5 1.5e2 1e2 abc;7");
	EXPECT_EQ(loader.readInt(), 0u);
	EXPECT_FLOAT_EQ(loader.readFloat(), -5.f);
	EXPECT_FLOAT_EQ(loader.readFloat(), 150.f);
	EXPECT_FLOAT_EQ(loader.readFloat(), 1.f);
	EXPECT_FLOAT_EQ(loader.readFloat(), 2.f);
	EXPECT_EQ(loader.readInt(), 7u);
	EXPECT_EQ(loader.readInt(), 0u); // at the end

	openText(loader, "1.0;0.5;0.0;; 1.5;0;0;1;;");
	video::SColor c;
	EXPECT_TRUE(loader.readRGB(c));
	EXPECT_EQ(c, video::SColor(255, 255, 127, 0));
	loader.checkForOneFollowingSemicolons();
	EXPECT_TRUE(loader.readRGBA(c));
	EXPECT_EQ(c.getRed(), 126u); // 382.5 keeps its low byte

	core::stringc s;
	openText(loader, "\"tex.png\"; \"a\" ;");
	EXPECT_TRUE(loader.getNextTokenAsString(s));
	EXPECT_STREQ(s.c_str(), "tex.png");
	core::stringc t;
	EXPECT_FALSE(loader.getNextTokenAsString(t));
	openText(loader, "\"cut");
	EXPECT_FALSE(loader.getNextTokenAsString(t));

	EXPECT_STREQ(stripPathFromString("a/b\\c.x", true).c_str(), "a/b\\");
	EXPECT_STREQ(stripPathFromString("a/b\\c.x", false).c_str(), "c.x");
	EXPECT_STREQ(stripPathFromString("c.x", true).c_str(), "");
}

TEST_F(XMeshFileTest, BinaryTokensListsAndPayloadsPastTheEnd)
{
	using namespace kvtest;
	CXMeshFileLoader loader(Smgr, FileSystem);
	openBinary(loader, xBinIntList({3, 4, 5}) + xBinWord(3) + xBinDWord(9) + xBinIntList({}) + xBinIntList({8}) +
			xBinName("Frame") + xBinWord(10) + xBinWord(99) + xBinWord(31));
	EXPECT_EQ(loader.readInt(), 3u);
	EXPECT_EQ(loader.readInt(), 4u);
	EXPECT_EQ(loader.readInt(), 5u);
	EXPECT_EQ(loader.readInt(), 9u);
	EXPECT_EQ(loader.readInt(), 0u); // an empty list yields 0 and the next token follows
	EXPECT_EQ(loader.readInt(), 8u);
	EXPECT_STREQ(loader.getNextToken().c_str(), "Frame");
	EXPECT_STREQ(loader.getNextToken().c_str(), "{");
	EXPECT_STREQ(loader.getNextToken().c_str(), "");
	EXPECT_STREQ(loader.getNextToken().c_str(), "template");
	EXPECT_TRUE(loader.checkForTwoFollowingSemicolons());

	openBinary(loader, xBinFloatList({0.25f, -2.f}, 64), true);
	EXPECT_FLOAT_EQ(loader.readFloat(), 0.25f);
	EXPECT_FLOAT_EQ(loader.readFloat(), -2.f);

	// a name, a list and a string whose lengths pass the end end the data
	const struct
	{
		std::string body;
		const char* token;
	} cut[] = {{xBinWord(1) + xBinDWord(0xFFFFFFF0u) + "ab", ""},
		{xBinWord(7) + xBinDWord(0x40000001u) + "abcd", "<flt_list>"}, {xBinWord(2) + xBinDWord(5) + "abc", ""}};
	for (const auto& c : cut)
	{
		openBinary(loader, c.body + xBinWord(10));
		EXPECT_STREQ(loader.getNextToken().c_str(), c.token);
		EXPECT_STREQ(loader.getNextToken().c_str(), "");
	}
}

TEST_F(XMeshFileTest, FramesBecomeJointsWithMatricesAndNesting)
{
	XFrame child;
	child.name = "child";
	child.hasMatrix = true;
	child.matrix[12] = 5;
	child.meshes.push_back(quadMesh());
	XFrame root;
	root.name = "root";
	root.children.push_back(child);
	XModel model;
	model.templates = true;
	model.comments = true;
	model.frames.push_back(root);
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		ASSERT_NE(load(bytes), nullptr);
		const auto& joints = Mesh->getAllJoints();
		ASSERT_EQ(joints.size(), 2u);
		EXPECT_STREQ(joints[0]->Name.c_str(), "root");
		ASSERT_EQ(joints[0]->Children.size(), 1u);
		EXPECT_EQ(joints[0]->Children[0], joints[1]);
		EXPECT_FLOAT_EQ(joints[1]->LocalMatrix[12], 5.f);
		EXPECT_FALSE(joints[1]->LocalMatrix.getKnownIdentity());
		ASSERT_EQ(joints[1]->AttachedBuffers.size(), 1u);
		EXPECT_EQ(Mesh->getMeshBufferCount(), 1u);
		EXPECT_EQ(Mesh->getMeshBuffer(0)->getIndexCount(), 6u);
	}
}

TEST_F(XMeshFileTest, FansMaterialsAndDuplicationInBothEncodings)
{
	XMesh m;
	m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {-1, 1, 0}};
	// a pentagon, then vertex 0 used by three triangles of the second material
	m.faces = {{0, 1, 2, 3, 4}, {0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
	m.hasMaterialList = true;
	m.faceMaterials = {0, 1}; // the last index serves the faces after it
	m.materials = {colourMaterial(1, 0, 0), colourMaterial(0, 0, 1)};
	XModel model;
	model.meshes.push_back(m);
	for (const std::string& bytes :
		{kvtest::writeXText(model), kvtest::writeXBinary(model), kvtest::writeXBinary(model, 64)})
	{
		Log.clear();
		ASSERT_NE(load(bytes), nullptr);
		ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
		const IMeshBuffer* a = Mesh->getMeshBuffer(0);
		const IMeshBuffer* b = Mesh->getMeshBuffer(1);
		EXPECT_EQ(a->getIndexCount(), 9u);
		EXPECT_EQ(b->getIndexCount(), 9u);
		EXPECT_EQ(a->getVertexCount(), 5u);
		// every vertex of the second material's triangles was first used by the first
		EXPECT_EQ(b->getVertexCount(), 9u);
		const u16 fan[] = {0, 1, 2, 0, 2, 3, 0, 3, 4};
		for (u32 i = 0; i < 9; ++i)
			EXPECT_EQ(a->getIndices()[i], fan[i]);
		// a vertex takes the colour of the last triangle using it, copies included
		EXPECT_EQ(a->getMaterial().getDiffuseColor(), video::SColor(255, 255, 0, 0));
		EXPECT_EQ(static_cast<const video::S3DVertex*>(a->getVertices())[0].Color, video::SColor(255, 0, 0, 255));
		EXPECT_EQ(static_cast<const video::S3DVertex*>(b->getVertices())[0].Color, video::SColor(255, 0, 0, 255));
		u32 warnings = 0;
		for (const auto& line : Log.lines())
			warnings += line.text.find("Duplicated vertex") != std::string::npos;
		EXPECT_EQ(warnings, 1u);
	}
}

TEST_F(XMeshFileTest, NormalsCoordinatesColoursAndReferencedMaterials)
{
	XMesh m = quadMesh();
	m.hasNormals = true;
	m.normals = {{0, 0, 1}, {0, 1, 0}};
	m.normalFaces = {{0, 0, 1, 7}}; // normal 7 does not exist
	m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {9, 9}}; // one more than the vertices
	m.colours = {{2, {0, 1, 0, 1}}};
	m.hasMaterialList = true;
	m.faceMaterials = {0};
	m.materialRefs = {"Red", "Nothing"};
	XModel model;
	model.materials = {colourMaterial(1, 0, 0), colourMaterial(1, 1, 0)};
	model.materials[0].name = "Red";
	model.materials[1].name = "Red";
	model.meshes.push_back(m);
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		ASSERT_NE(load(bytes), nullptr);
		// both materials named Red were added; the second has no faces
		ASSERT_EQ(Mesh->getMeshBufferCount(), 2u);
		const auto* v = static_cast<const video::S3DVertex*>(Mesh->getMeshBuffer(0)->getVertices());
		ASSERT_EQ(Mesh->getMeshBuffer(0)->getVertexCount(), 4u);
		EXPECT_EQ(v[1].Normal, core::vector3df(0, 0, 1));
		EXPECT_EQ(v[2].Normal, core::vector3df(0, 1, 0));
		EXPECT_EQ(v[3].Normal, core::vector3df(0, 0, 0));
		EXPECT_EQ(v[2].TCoords, core::vector2df(1, 1));
		EXPECT_EQ(v[2].Color, video::SColor(255, 0, 255, 0));
		EXPECT_EQ(v[0].Color, video::SColor(255, 255, 255, 255)); // vertex colours keep the rest white
	}
}

TEST_F(XMeshFileTest, TexturesAreFoundBesideTheFile)
{
	put("a.png", kvtest::writePng(2, 2, 2, std::vector<uint8_t>(12, 200)));
	XMesh m = quadMesh();
	m.hasMaterialList = true;
	m.faceMaterials = {0};
	XMaterial mat;
	mat.textures = {"tex/a.png"};
	mat.lowerCaseTexture = true;
	m.materials = {mat};
	XModel model;
	model.meshes.push_back(m);
	const std::string path = put("model.x", kvtest::writeXText(model));
	IAnimatedMesh* mesh = Smgr->getMesh(path.c_str());
	ASSERT_NE(mesh, nullptr);
	video::ITexture* t = mesh->getMeshBuffer(0)->getMaterial().getTexture(0);
	ASSERT_NE(t, nullptr);
	// the scene manager hands the loader the name in lower case
	core::stringc expected = (Folder + "/a.png").c_str();
	EXPECT_TRUE(expected.equals_ignore_case(t->getName().c_str())) << t->getName().c_str();
}

TEST_F(XMeshFileTest, WeightsFollowTheirVerticesIntoBuffers)
{
	XMesh m;
	m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {5, 5, 5}};
	m.faces = {{0, 1, 2}, {1, 3, 2}};
	m.hasMaterialList = true;
	m.faceMaterials = {0, 1};
	m.materials = {colourMaterial(1, 1, 1), colourMaterial(0, 1, 1)};
	m.skinHeader = true;
	kvtest::XSkin skin;
	skin.frame = "bone";
	skin.vertices = {3, 1000, 4, 1};
	skin.weights = {0.5f, 0.7f, 0.2f, 0.9f};
	skin.offset[13] = 2;
	m.skins = {skin};
	XFrame bone;
	bone.name = "bone";
	XModel model;
	model.frames = {bone};
	model.meshes = {m};
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		Log.clear();
		ASSERT_NE(load(bytes), nullptr);
		const auto& joints = Mesh->getAllJoints();
		ASSERT_EQ(joints.size(), 1u);
		const auto& w = joints[0]->Weights;
		EXPECT_FLOAT_EQ(joints[0]->GlobalInverseMatrix[13], 2.f);
		EXPECT_TRUE(Log.contains("X loader: Weight id out of range", ELL_WARNING));
		// vertex 3 lies only in the second buffer; vertex 1 stays in the first, where it was first used
		std::vector<core::vector3df> weighted;
		for (u32 i = 0; i < w.size(); ++i)
		{
			ASSERT_LT(w[i].BufferIndex, Mesh->getMeshBufferCount());
			ASSERT_LT(w[i].VertexIndex, Mesh->getMeshBuffer(w[i].BufferIndex)->getVertexCount());
			const auto* v = static_cast<const video::S3DVertex*>(Mesh->getMeshBuffer(w[i].BufferIndex)->getVertices());
			if (w[i].Strength > 0.f)
				weighted.push_back(v[w[i].VertexIndex].Pos + core::vector3df(0, 0, (f32)w[i].BufferIndex * 10));
		}
		ASSERT_EQ(weighted.size(), 2u);
		EXPECT_EQ(weighted[0], core::vector3df(1, 1, 10));
		EXPECT_EQ(weighted[1], core::vector3df(1, 0, 0));
	}
}

TEST_F(XMeshFileTest, AnimationKeysOfEveryKind)
{
	kvtest::XAnimation a;
	a.frame = "bone";
	a.options = true;
	a.keys = {{0, {{0, {1, 0, 0, 0}}, {10, {0, 1, 0, 0}}}}, {1, {{5, {2, 2, 2}}}}, {2, {{5, {1, 2, 3}}}},
		{4, {{20, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 7, 8, 9, 1}}}}, {0, {}}};
	kvtest::XAnimation unnamed;
	unnamed.keys = {{2, {{1, {1, 1, 1}}}}};
	kvtest::XAnimation other;
	other.frame = "ghost";
	other.keys = {{2, {{1, {4, 4, 4}}}}};
	XFrame bone;
	bone.name = "bone";
	XModel model;
	model.frames = {bone};
	model.animationSets = {{a, unnamed}, {other}};
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		Log.clear();
		ASSERT_NE(load(bytes), nullptr);
		EXPECT_TRUE(Log.contains("joint name was never given", ELL_WARNING));
		const auto& joints = Mesh->getAllJoints();
		ASSERT_EQ(joints.size(), 2u);
		EXPECT_STREQ(joints[1]->Name.c_str(), "ghost");
		// finalize may add keys at the track ends: look the file's keys up by frame
		const auto* j = joints[0];
		auto at = [](const auto& track, f32 frame) -> const auto* {
			for (u32 i = 0; i < track.size(); ++i)
				if (track[i].Frame == frame)
					return &track[i];
			return (decltype(&track[0]))nullptr;
		};
		ASSERT_NE(at(j->RotationKeys, 0.f), nullptr);
		EXPECT_EQ(at(j->RotationKeys, 0.f)->Rotation, core::quaternion(0, 0, 0, 1));
		ASSERT_NE(at(j->RotationKeys, 10.f), nullptr);
		EXPECT_EQ(at(j->RotationKeys, 10.f)->Rotation, core::quaternion(1, 0, 0, 0));
		ASSERT_NE(at(j->RotationKeys, 20.f), nullptr);
		EXPECT_EQ(at(j->RotationKeys, 20.f)->Rotation, core::quaternion(0, 0, 0, 1));
		ASSERT_NE(at(j->ScaleKeys, 5.f), nullptr);
		EXPECT_EQ(at(j->ScaleKeys, 5.f)->Scale, core::vector3df(2, 2, 2));
		ASSERT_NE(at(j->PositionKeys, 5.f), nullptr);
		EXPECT_EQ(at(j->PositionKeys, 5.f)->Position, core::vector3df(1, 2, 3));
		ASSERT_NE(at(j->PositionKeys, 20.f), nullptr);
		EXPECT_EQ(at(j->PositionKeys, 20.f)->Position, core::vector3df(7, 8, 9));
	}
}

TEST_F(XMeshFileTest, LaterAnimationSetsFollowTheOnesBefore)
{
	// walk, run and idle as exporters write them, each from frame 0; run also moves the arm
	auto moves = [](const char* frame, std::vector<kvtest::XKey> keys) {
		kvtest::XAnimation a;
		a.frame = frame;
		a.keys = {{2, keys}};
		return a;
	};
	const std::vector<kvtest::XAnimation> walk = {moves("hip", {{0, {0, 0, 0}}, {30, {30, 0, 0}}})};
	const std::vector<kvtest::XAnimation> run = {
		moves("hip", {{0, {0, 5, 0}}, {20, {0, 25, 0}}}), moves("arm", {{0, {0, 0, 0}}, {20, {0, 0, 4}}})};
	const std::vector<kvtest::XAnimation> idle = {moves("hip", {{0, {1, 1, 1}}, {40, {1, 1, 1}}})};
	XFrame hip, arm;
	hip.name = "hip";
	arm.name = "arm";
	XModel model;
	model.frames = {hip, arm};
	model.animationSets = {walk, run, idle};
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		ASSERT_NE(load(bytes), nullptr);
		// walk 0-30, run 31-51, idle 52-92
		EXPECT_EQ(Mesh->getFrameCount(), 92u);
		const auto& joints = Mesh->getAllJoints();
		ASSERT_EQ(joints.size(), 2u);
		const auto* hipJoint = joints[0];
		const auto* armJoint = joints[1];
		Mesh->animateMesh(15.f, 1.f);
		EXPECT_EQ(hipJoint->AnimatedPosition, core::vector3df(15, 0, 0));
		// the middle of run
		Mesh->animateMesh(41.f, 1.f);
		EXPECT_EQ(hipJoint->AnimatedPosition, core::vector3df(0, 15, 0));
		EXPECT_EQ(armJoint->AnimatedPosition, core::vector3df(0, 0, 2));
		Mesh->animateMesh(70.f, 1.f);
		EXPECT_EQ(hipJoint->AnimatedPosition, core::vector3df(1, 1, 1));
	}
}

TEST_F(XMeshFileTest, ALaterSetAnimatingABoneByTwoAnimationsIsPlacedOnce)
{
	// walk moves the hip over frames 0-10; turn, from its own frame 0, turns the hip by one
	// Animation (a quarter turn about z) and moves it by another, as the format allows
	const f32 h = std::sqrt(0.5f);
	kvtest::XAnimation walk, turn, lift;
	walk.frame = turn.frame = lift.frame = "hip";
	walk.keys = {{2, {{0, {0, 0, 0}}, {10, {10, 0, 0}}}}};
	turn.keys = {{0, {{0, {1, 0, 0, 0}}, {10, {h, 0, 0, h}}}}};
	lift.keys = {{2, {{0, {0, 5, 0}}, {10, {0, 15, 0}}}}};
	XFrame hip;
	hip.name = "hip";
	XModel model;
	model.frames = {hip};
	model.animationSets = {{walk}, {turn, lift}};
	for (const std::string& bytes : {kvtest::writeXText(model), kvtest::writeXBinary(model)})
	{
		ASSERT_NE(load(bytes), nullptr);
		// walk 0-10, turn 11-21: each of turn's tracks moved by 11 once
		EXPECT_EQ(Mesh->getFrameCount(), 21u);
		const auto* j = Mesh->getAllJoints()[0];
		auto frames = [](const auto& track) {
			std::vector<f32> f;
			for (u32 i = 0; i < track.size(); ++i)
				f.push_back(track[i].Frame);
			return f;
		};
		EXPECT_EQ(frames(j->PositionKeys), (std::vector<f32>{0, 10, 11, 21}));
		EXPECT_EQ(j->PositionKeys[2].Position, core::vector3df(0, 5, 0));
		EXPECT_EQ(frames(j->RotationKeys), (std::vector<f32>{0, 11, 21}));
		// the middle of turn: half way up and an eighth of a turn
		Mesh->animateMesh(16.f, 1.f);
		EXPECT_TRUE(j->AnimatedPosition.equals(core::vector3df(0, 10, 0), 1e-4f));
		const f32 s = std::sin(core::PI / 8), c = std::cos(core::PI / 8);
		EXPECT_TRUE(j->AnimatedRotation.equals(core::quaternion(0, 0, s, c), 1e-4f))
			<< j->AnimatedRotation.X << " " << j->AnimatedRotation.Y << " " << j->AnimatedRotation.Z << " "
			<< j->AnimatedRotation.W;
	}
}

TEST_F(XMeshFileTest, ManyAnimationsOfOneBoneArePlacedInTimeLinearInTheFile)
{
	// n Animation objects of one bone in each of two sets, one key each at frames 0..n-1.
	// Each was placed by walking its track from its first key to the end: n^2/2 steps in
	// every set, also the first, which never moves. 16 times the objects take about 16
	// times the CPU time of the fewer, not 256 times
	auto sets = [](int n) {
		std::vector<kvtest::XAnimation> set;
		for (int i = 0; i < n; ++i)
		{
			kvtest::XAnimation a;
			a.frame = "hip";
			a.keys = {{2, {{(uint32_t)i, {(float)i, 0, 0}}}}};
			set.push_back(a);
		}
		XFrame hip;
		hip.name = "hip";
		XModel model;
		model.frames = {hip};
		model.animationSets = {set, set};
		return kvtest::writeXBinary(model);
	};
	const int few = 1000, many = 16 * few;
	const std::string small = sets(few), large = sets(many);
	const double smallSeconds = kvtest::cpuSeconds([&] { EXPECT_NE(load(small), nullptr); });
	const double largeSeconds = kvtest::cpuSeconds([&] { EXPECT_NE(load(large), nullptr); });
	ASSERT_NE(Mesh, nullptr);
	// the second set follows the first: 0..n-1, then n..2n-1
	EXPECT_EQ(Mesh->getFrameCount(), (u32)(2 * many - 1));
	Mesh->animateMesh((f32)(many + 7), 1.f);
	EXPECT_EQ(Mesh->getAllJoints()[0]->AnimatedPosition, core::vector3df(7, 0, 0));
	EXPECT_LT(largeSeconds, 64 * smallSeconds) << smallSeconds << " s for " << few << " animations a set";
}

TEST_F(XMeshFileTest, ObjectFailuresLogTheirMessageAndKeepWhatWasRead)
{
	const std::string quad = "Mesh {4;0;0;0;,1;0;0;,1;1;0;,0;1;0;;\n1;4;0,1,2,3;;\n";
	const struct
	{
		std::string body;
		const char* message;
	} cases[] = {
		{"Frame F x", "No opening brace in Frame found in x file"},
		{"Frame F {", "Unexpected ending found in Frame in x file."},
		{"Frame F { FrameTransformMatrix x", "No opening brace in Transformation Matrix found in x file"},
		{"Frame F { FrameTransformMatrix {1;0;0;0;0;1;0;0;0;0;1;0;0;0;0;1;}",
			"No finishing semicolon in Transformation Matrix found in x file"},
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n1;2;0,1;;}", "Invalid face count (<3) found in Mesh x file reader."},
		{"Mesh {1;0;0;0;\n", "No finishing semicolon in Mesh Vertex Array found in x file"},
		{quad + "MeshNormals {1;0;0;1;;\n2;4;0,0,0,0;,3;0,0,0;;}",
			"Not matching normal and face index count found in x file"},
		{quad + "MeshNormals {1;0;0;1;;\n1;3;0,0,0;;}", "Not matching normal and face index count found in x file"},
		{quad + "MeshVertexColors {1; 9;1;1;1;1;;;}", "index value in parseDataObjectMeshVertexColors out of bounds"},
		{quad + "MeshMaterialList {1;1;0;; Material {1;1;1;1;;0;0;0;0;;0;0;0;; TextureFilename {x;}}}",
			"Unknown syntax while reading texture filename string in x file"},
		{quad + "SkinWeights {bone;}", "Unknown syntax while reading transfrom node name string in .x file"},
		{quad + "Stuff { }}", "Unknown data object in mesh in x file: Stuff"},
		{"Material {", "No opening brace in Mesh Material found in .x file"},
		{"AnimationSet { Animation { AnimationKey { 5; } } }", "Unknown key type found in Animation Key in x file"},
		{"AnimationSet { Animation { AnimationKey { 0; 1; 0; 3; 1,0,0;;; } } }",
			"Expected 4 numbers in animation key in x file"},
		{"AnimationSet { Animation { AnimationKey { 4; 1; 0; 3; 1,0,0;;; } } }",
			"Expected 16 numbers in animation key in x file"},
		{"AnimationSet { Animation { { bone ", "Unexpected ending found in Animation in x file."},
	};
	for (const auto& c : cases)
	{
		Log.clear();
		ASSERT_NE(load(kvtest::xTextHeader() + c.body), nullptr) << c.body;
		EXPECT_TRUE(Log.contains(c.message, ELL_WARNING)) << c.body;
	}
	// the mesh being read when the parse stopped is built from what it holds
	load(kvtest::xTextHeader() + quad + "MeshVertexColors {1; 9;1;1;1;1;;;}");
	ASSERT_EQ(Mesh->getMeshBufferCount(), 1u);
	EXPECT_EQ(Mesh->getMeshBuffer(0)->getIndexCount(), 6u);

	Log.clear();
	load(kvtest::xTextHeader() + "template T { <id> } } Stray { } " + quad + "}");
	EXPECT_TRUE(Log.contains("} found in dataObject", ELL_WARNING));
	EXPECT_TRUE(Log.contains("Unknown data object in animation of .x file: Stray", ELL_WARNING));
	EXPECT_EQ(Mesh->getMeshBufferCount(), 1u);
	load(kvtest::xTextHeader() + "template T");
	EXPECT_TRUE(Log.contains("Left delimiter in template data object missing.: T", ELL_ERROR));
}

TEST_F(XMeshFileTest, HostileCountsAndIndicesStayInside)
{
	const struct
	{
		std::string body;
		u32 buffers;
		u32 indices;
	} cases[] = {
		// counts the data cannot hold fail their object before anything is allocated
		{"Mesh {4294967295;0;0;0;;}", 1, 0},
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n1431655766;3;0,1,2;;}", 1, 0},
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n1;4000000000;0,1,2;;}", 1, 0},
		// corners past the vertices and materials past the list leave their triangle out
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n2;3;0,1,9;,3;0,1,2;;}", 1, 3},
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n2;3;0,1,2;,3;0,1,2;;\n MeshMaterialList {1;2;0,5;;"
		 " Material {1;1;1;1;;0;0;0;0;;0;0;0;;}}}",
			1, 3},
		// normals, coordinates and colours name only what exists
		{"Mesh {3;0;0;0;,1;0;0;,0;1;0;;\n1;3;0,1,2;;\n MeshNormals {1;0;0;1;;\n1;3;0,5,0;;}"
		 " MeshTextureCoords {900;1;1;} }",
			1, 3},
	};
	for (const auto& c : cases)
	{
		ASSERT_NE(load(kvtest::xTextHeader() + c.body), nullptr) << c.body;
		ASSERT_EQ(Mesh->getMeshBufferCount(), c.buffers) << c.body;
		EXPECT_EQ(Mesh->getMeshBuffer(0)->getIndexCount(), c.indices) << c.body;
	}

	// a mesh without material list is drawn in its default material, and its weights
	// find their vertices; a vertex no triangle uses takes no weight
	XMesh m;
	m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 3, 3}};
	m.faces = {{0, 1, 2}};
	kvtest::XSkin skin;
	skin.frame = "b";
	skin.vertices = {2, 3};
	skin.weights = {1, 1};
	m.skins = {skin};
	XModel model;
	model.meshes = {m};
	Log.clear();
	ASSERT_NE(load(kvtest::writeXBinary(model)), nullptr);
	EXPECT_EQ(Mesh->getMeshBuffer(0)->getVertexCount(), 3u);
	EXPECT_TRUE(Log.contains("X loader: Weight id out of range", ELL_WARNING));
	const auto& w = Mesh->getAllJoints()[0]->Weights;
	ASSERT_GE(w.size(), 1u);
	EXPECT_EQ(w[0].VertexIndex, 2u);
	EXPECT_FLOAT_EQ(w[0].Strength, 1.f);
}

TEST_F(XMeshFileTest, DeepFramesAndJointCyclesAreCut)
{
	std::string deep;
	for (int i = 0; i < 300; ++i)
		deep += "Frame {";
	deep += std::string(300, '}');
	Log.clear();
	ASSERT_NE(load(kvtest::xTextHeader() + deep), nullptr);
	EXPECT_EQ(Mesh->getAllJoints().size(), 256u);
	EXPECT_TRUE(Log.contains("Unknown data object in frame in x file: Frame", ELL_WARNING));

	// A { B { } }, then B { A { } }: A would become its own descendant
	ASSERT_NE(load(kvtest::xTextHeader() + "Frame A { Frame B { } } Frame B { Frame A { } Frame B { } }"), nullptr);
	const auto& joints = Mesh->getAllJoints();
	ASSERT_EQ(joints.size(), 2u);
	EXPECT_EQ(joints[0]->Children.size(), 1u);
	EXPECT_EQ(joints[1]->Children.size(), 0u);
	// a second frame of the same name inside another reuses the joint
	ASSERT_NE(load(kvtest::xTextHeader() + "Frame A { } Frame P { Frame A { } }"), nullptr);
	ASSERT_EQ(Mesh->getAllJoints().size(), 2u);
	EXPECT_EQ(Mesh->getAllJoints()[1]->Children[0], Mesh->getAllJoints()[0]);
}

TEST_F(XMeshFileTest, CutAndOversizedFilesGiveMeshesOrNull)
{
	XMesh m = quadMesh();
	m.hasMaterialList = true;
	m.faceMaterials = {0};
	m.materials = {colourMaterial(1, 0, 0)};
	XFrame f;
	f.name = "f";
	f.meshes = {m};
	XModel model;
	model.frames = {f};
	for (const std::string& full : {kvtest::writeXText(model), kvtest::writeXBinary(model, 64)})
	{
		for (size_t cut = 0; cut < full.size(); cut += 3)
		{
			CSkinnedMesh* mesh = load(full.substr(0, cut));
			EXPECT_EQ(mesh == nullptr, cut < 16) << cut;
		}
		ASSERT_NE(load(full + std::string(4096, '\x07')), nullptr);
		EXPECT_EQ(Mesh->getMeshBuffer(0)->getIndexCount(), 6u);
	}
}

TEST_F(XMeshFileTest, ManyFramesFindTheirJointsInTimeLinearInTheFile)
{
	// frames, each looked up by name among the joints so far; a frame named again is the
	// first joint of that name, as before. A walk over all joints per frame took time in
	// the square of the frames: 16 times the frames take about 16 times the CPU time of
	// the fewer, not 256 times
	auto frames = [](int n) {
		XModel model;
		for (int i = 0; i < n; ++i)
		{
			XFrame f;
			f.name = "f" + std::to_string(i);
			model.frames.push_back(f);
		}
		XFrame again;
		again.name = "f7";
		model.frames.push_back(again);
		return kvtest::writeXText(model);
	};
	const int few = 6250, many = 16 * few;
	const std::string small = frames(few), large = frames(many);
	const double smallSeconds = kvtest::cpuSeconds([&] { EXPECT_NE(load(small), nullptr); });
	const double largeSeconds = kvtest::cpuSeconds([&] { EXPECT_NE(load(large), nullptr); });
	ASSERT_NE(Mesh, nullptr);
	const auto& joints = Mesh->getAllJoints();
	ASSERT_EQ(joints.size(), (u32)many);
	EXPECT_STREQ(joints[many - 1]->Name.c_str(), ("f" + std::to_string(many - 1)).c_str());
	EXPECT_LT(largeSeconds, 64 * smallSeconds) << smallSeconds << " s for " << few << " frames";
}

TEST_F(XMeshFileTest, FramesNamingALargeSubtreeAgainAreCheckedInTimeLinearInTheFile)
{
	// A lists 8,000 children. P then names A 8,000 times: each is listed again, as
	// before, with no walk of A's subtree after the first. Then 8,000 new frames under
	// R each name A: their cycle checks would walk A's subtree each, so together they
	// stop at a number of steps in proportion to the file, and the frames past it are
	// not linked.
	const int n = 8000;
	std::string body = "Frame A {";
	for (int i = 0; i < n; ++i)
		body += " Frame c" + std::to_string(i) + " {}";
	body += " }\nFrame P {";
	for (int i = 0; i < n; ++i)
		body += " Frame A {}";
	body += " }\nFrame R {";
	for (int i = 0; i < n; ++i)
		body += " Frame b" + std::to_string(i) + " { Frame A {} }";
	body += " }\n";
	Log.clear();

	ASSERT_NE(load(kvtest::xTextHeader() + body), nullptr);
	const auto& joints = Mesh->getAllJoints();
	ASSERT_EQ(joints.size(), (u32)(2 * n + 3));
	const ISkinnedMesh::SJoint* a = joints[0];
	EXPECT_EQ(a->Children.size(), (u32)n);
	const ISkinnedMesh::SJoint* p = joints[n + 1];
	ASSERT_STREQ(p->Name.c_str(), "P");
	ASSERT_EQ(p->Children.size(), (u32)n);
	for (u32 i = 0; i < (u32)n; ++i)
		ASSERT_EQ(p->Children[i], a) << i;
	const ISkinnedMesh::SJoint* r = joints[n + 2];
	ASSERT_EQ(r->Children.size(), (u32)n);
	ASSERT_EQ(r->Children[0]->Children.size(), 1u);
	EXPECT_EQ(r->Children[0]->Children[0], a);
	EXPECT_EQ(r->Children[n - 1]->Children.size(), 0u);
	EXPECT_TRUE(Log.contains("Too many joints named again in x file, not linked: A", ELL_WARNING));
}

TEST_F(XMeshFileTest, ManySkinWeightBlocksOfOneJointLoadInTimeLinearInTheFile)
{
	if (!kvtest::AllocationMeter::available())
		GTEST_SKIP() << "the allocation hook comes with the address sanitizer";
	// blocks of one weight each for the same joint: each block's weights follow the
	// earlier ones, vertex i % 3 weighted (i % 7 + 1). When each block made room for
	// exactly itself, it moved every earlier weight again: the bytes allocated grew with
	// the square of the blocks
	auto blocks = [](int n) {
		XMesh m;
		m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
		m.faces = {{0, 1, 2}};
		m.skinHeader = true;
		for (int i = 0; i < n; ++i)
		{
			kvtest::XSkin skin;
			skin.frame = "bone";
			skin.vertices = {(uint32_t)(i % 3)};
			skin.weights = {(float)(i % 7 + 1) / 8.f};
			m.skins.push_back(skin);
		}
		XFrame bone;
		bone.name = "bone";
		XModel model;
		model.frames = {bone};
		model.meshes = {m};
		return kvtest::writeXText(model);
	};
	const int few = 250, many = 16 * few;
	const std::string small = blocks(few), large = blocks(many);
	const size_t smallBytes = kvtest::allocatedBytes([&] { EXPECT_NE(load(small), nullptr); });
	const size_t largeBytes = kvtest::allocatedBytes([&] { EXPECT_NE(load(large), nullptr); });
	ASSERT_NE(Mesh, nullptr);
	const auto& joints = Mesh->getAllJoints();
	ASSERT_EQ(joints.size(), 1u);
	const auto& w = joints[0]->Weights;
	ASSERT_EQ(w.size(), (u32)many);
	// a vertex's weights are scaled to sum to one: those of vertex 0 keep their ratios
	for (u32 i : {3u, 6u, (u32)many - 1})
		EXPECT_FLOAT_EQ(w[i].Strength / w[0].Strength, (float)(i % 7 + 1)) << i;
	// 16 times the blocks: about 16 times the bytes (twice that as storage doubles), not 256
	EXPECT_LT(largeBytes, 64 * smallBytes) << smallBytes << " bytes allocated for " << few << " blocks";
}
