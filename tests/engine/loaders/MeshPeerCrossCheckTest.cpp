// Our mesh files and readers beside other readers and writers of the same formats:
// tinyobjloader and assimp on the OBJ fixtures, assimp and admesh on the STL fixtures
// and on what our STL writer writes (and we on what they write), pugixml on what
// the XML static mesh writer writes, assimp on MD2, MD3, 3DS, B3D and Milkshape
// files, assimp on X files in both encodings (and we on what it writes as X) and on
// the animation sets of ours and of an X file of Debian's model test data,
// lib3ds on 3DS files, and assimp on LightWave objects and Ogre meshes. Our generated
// models are also written as X, 3DS, STL and OBJ by the assimp command-line tool,
// whose output we read beside assimp's own reader.
#include "engine/io/CReadFile.h"
#include "engine/io/CWriteFile.h"
#include "engine/loaders/C3DSMeshFileLoader.h"
#include "engine/loaders/CB3DMeshFileLoader.h"
#include "engine/loaders/CMD2MeshFileLoader.h"
#include "engine/loaders/CMD3MeshFileLoader.h"
#include "engine/loaders/CLWOMeshFileLoader.h"
#include "engine/loaders/CMS3DMeshFileLoader.h"
#include "engine/loaders/COBJMeshFileLoader.h"
#include "engine/loaders/CRuvMeshWriter.h"
#include "engine/loaders/CSTLMeshFileLoader.h"
#include "engine/loaders/CSTLMeshWriter.h"
#include "engine/loaders/CXMeshFileLoader.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "tests/engine/support/MeshFileFixture.h"
#include "tools/writers/MeshFileWriters/B3dWriter.h"
#include "tools/writers/MeshFileWriters/LwoWriter.h"
#include "tools/writers/MeshFileWriters/Md2Writer.h"
#include "tools/writers/MeshFileWriters/Md3Writer.h"
#include "tools/writers/MeshFileWriters/Ms3dWriter.h"
#include "tools/writers/MeshFileWriters/ThreeDSWriter.h"
#include "tools/writers/MeshFileWriters/XWriter.h"
#include "tools/writers/ObjWriter.h"
#include "tools/writers/StlWriter.h"

#include <admesh/stl.h>
#include <assimp/Exporter.hpp>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <pugixml.hpp>
#include <tiny_obj_loader.h>

#include <fcntl.h>
#include <map>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using namespace ruv;
using namespace ruv::scene;

namespace
{

u32 triangles(IAnimatedMesh* mesh)
{
	u32 n = 0;
	for (u32 i = 0; mesh && i < mesh->getMesh(0)->getMeshBufferCount(); ++i)
		n += mesh->getMesh(0)->getMeshBuffer(i)->getIndexCount() / 3;
	return n;
}

u32 assimpTriangles(const std::string& path, core::aabbox3df* box = nullptr)
{
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
	if (!scene)
		ADD_FAILURE() << "assimp: " << importer.GetErrorString();
	u32 n = 0;
	for (u32 i = 0; scene && i < scene->mNumMeshes; ++i)
	{
		const aiMesh* m = scene->mMeshes[i];
		n += m->mNumFaces;
		for (u32 v = 0; box && v < m->mNumVertices; ++v)
		{
			const core::vector3df p(m->mVertices[v].x, m->mVertices[v].y, m->mVertices[v].z);
			if (i == 0 && v == 0)
				box->reset(p);
			else
				box->addInternalPoint(p);
		}
	}
	return n;
}

//! The box of every vertex of the mesh's buffers.
core::aabbox3df vertexBox(IMesh* mesh)
{
	core::aabbox3df box;
	bool first = true;
	for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
	{
		const IMeshBuffer* b = mesh->getMeshBuffer(i);
		for (u32 v = 0; v < b->getVertexCount(); ++v)
		{
			if (first)
				box.reset(*b->getPosition(v));
			else
				box.addInternalPoint(*b->getPosition(v));
			first = false;
		}
	}
	return box;
}

//! Runs "assimp export in out [-fformat]", its output discarded; true when it wrote out.
bool assimpToolExport(const std::string& in, const std::string& out, const std::string& format)
{
	std::vector<std::string> args = {"assimp", "export", in, out};
	if (!format.empty())
		args.push_back("-f" + format);
	std::vector<char*> argv;
	for (std::string& a : args)
		argv.push_back(&a[0]);
	argv.push_back(nullptr);
	posix_spawn_file_actions_t quiet;
	posix_spawn_file_actions_init(&quiet);
	posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
	posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
	pid_t pid;
	const int spawned = posix_spawnp(&pid, "assimp", &quiet, nullptr, argv.data(), environ);
	posix_spawn_file_actions_destroy(&quiet);
	if (spawned != 0)
	{
		ADD_FAILURE() << "the assimp tool did not start: scripts/install-deps installs assimp-utils";
		return false;
	}
	int status = 0;
	waitpid(pid, &status, 0);
	struct stat st;
	return WIFEXITED(status) && WEXITSTATUS(status) == 0 && stat(out.c_str(), &st) == 0 && st.st_size > 0;
}

//! Whether every object of a 3DS file has the identity as its local coordinate system.
bool localSystemsAreIdentity(const std::string& path)
{
	Lib3dsFile* file = lib3ds_file_load(path.c_str());
	bool identity = file != nullptr;
	for (Lib3dsMesh* m = file ? file->meshes : nullptr; m; m = m->next)
		for (int r = 0; r < 4; ++r)
			for (int c = 0; c < 4; ++c)
				identity = identity && std::fabs(m->matrix[r][c] - (r == c ? 1.f : 0.f)) < 1e-6f;
	if (file)
		lib3ds_file_free(file);
	return identity;
}

int admeshTriangles(const std::string& path)
{
	stl_file stl;
	stl_open(&stl, const_cast<char*>(path.c_str()));
	const int n = stl_get_error(&stl) ? -1 : stl.stats.number_of_facets;
	stl_close(&stl);
	return n;
}

class MeshPeerCrossCheckTest : public kvtest::MeshFileTest
{
protected:
	IAnimatedMesh* loadFile(IMeshLoader* loader, const std::string& path)
	{
		io::IReadFile* file = FileSystem->createAndOpenFile(path.c_str());
		IAnimatedMesh* mesh = file ? loader->createMesh(file) : nullptr;
		if (file)
			file->drop();
		return mesh;
	}
};

} // namespace

TEST_F(MeshPeerCrossCheckTest, ObjFixturesReadAlikeByTinyobjloaderAndAssimp)
{
	kvtest::ObjWriter quads;
	quads.v(0, 0, 0).v(2, 0, 0).v(2, 1, 0).v(0, 1, 3).v(5, 5, 5).vt(0, 0).vn(0, 0, 1);
	quads.f({"1/1/1", "2/1/1", "3/1/1", "4/1/1"}).g("g").f({"-1", "-2", "-3"}).f({"1//1", "3//1", "5//1"});
	kvtest::ObjWriter pentagon;
	pentagon.v(0, 0, 0).v(1, 0, 0).v(1.5f, 1, 0).v(0.5f, 2, -1).v(-0.5f, 1, 0).f({"1", "2", "3", "4", "5"});
	put("m.mtl", "newmtl a\nKd 1 0 0\n");
	for (const kvtest::ObjWriter* w : {&quads, &pentagon})
	{
		const std::string path = put("peer.obj", "mtllib m.mtl\nusemtl a\n" + w->text());
		COBJMeshFileLoader loader(Smgr, FileSystem);
		IAnimatedMesh* mesh = loadFile(&loader, path);
		ASSERT_NE(mesh, nullptr);

		tinyobj::ObjReader tiny;
		ASSERT_TRUE(tiny.ParseFromFile(path));
		size_t tinyTriangles = 0;
		for (const auto& s : tiny.GetShapes())
			for (unsigned char corners : s.mesh.num_face_vertices)
				tinyTriangles += corners - 2u;
		EXPECT_EQ(triangles(mesh), tinyTriangles);

		core::aabbox3df theirs;
		EXPECT_EQ(triangles(mesh), assimpTriangles(path, &theirs));
		// our X is mirrored
		const core::aabbox3df& ours = mesh->getBoundingBox();
		EXPECT_EQ(core::vector3df(-ours.maxCorner.X, ours.minCorner.Y, ours.minCorner.Z), theirs.minCorner);
		EXPECT_EQ(core::vector3df(-ours.minCorner.X, ours.maxCorner.Y, ours.maxCorner.Z), theirs.maxCorner);
		mesh->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, StlFilesReadAlikeInBothDirections)
{
	std::vector<kvtest::StlFacet> facets(5);
	for (int i = 0; i < 5; ++i)
	{
		facets[i].normal[2] = 1;
		facets[i].corners[1][0] = 1.5f + i;
		facets[i].corners[2][1] = 2.25f;
		facets[i].corners[0][2] = -0.5f * i;
	}
	CSTLMeshFileLoader loader;
	const std::string fixtures[] = {put("fixture_text.stl", kvtest::writeStlText("fixture", facets)),
		put("fixture_binary.stl", kvtest::writeStlBinary("fixture", facets))};
	IAnimatedMesh* mesh = loadFile(&loader, fixtures[1]);
	ASSERT_NE(mesh, nullptr);
	ASSERT_EQ(triangles(mesh), 5u);

	// our writer's output in both forms
	CSTLMeshWriter writer(Smgr);
	std::vector<std::string> files(fixtures, fixtures + 2);
	for (s32 flags : {0, 2})
	{
		const std::string path = Folder + (flags ? "/ours_binary.stl" : "/ours_text.stl");
		io::CWriteFile* out = new (EMH_DEFAULT) io::CWriteFile(path.c_str(), false);
		ASSERT_TRUE(writer.writeMesh(out, mesh->getMesh(0), flags));
		out->drop();
		files.push_back(path);
	}
	for (const std::string& f : files)
	{
		SCOPED_TRACE(f);
		EXPECT_EQ(assimpTriangles(f), 5u);
		EXPECT_EQ(admeshTriangles(f), 5);
	}

	// theirs, read by us
	Assimp::Importer importer;
	const aiScene* scene = importer.ReadFile(fixtures[1], 0);
	ASSERT_NE(scene, nullptr);
	Assimp::Exporter exporter;
	ASSERT_EQ(exporter.Export(scene, "stl", Folder + "/assimp_text.stl"), aiReturn_SUCCESS);
	ASSERT_EQ(exporter.Export(scene, "stlb", Folder + "/assimp_binary.stl"), aiReturn_SUCCESS);
	stl_file stl;
	stl_open(&stl, const_cast<char*>(fixtures[0].c_str()));
	stl_write_ascii(&stl, (Folder + "/admesh_text.stl").c_str(), "admesh");
	stl_write_binary(&stl, (Folder + "/admesh_binary.stl").c_str(), "admesh");
	stl_close(&stl);
	for (const char* name : {"assimp_text.stl", "assimp_binary.stl", "admesh_text.stl", "admesh_binary.stl"})
	{
		SCOPED_TRACE(name);
		IAnimatedMesh* back = loadFile(&loader, Folder + "/" + name);
		ASSERT_NE(back, nullptr);
		EXPECT_EQ(triangles(back), 5u);
		EXPECT_EQ(back->getBoundingBox().maxCorner, mesh->getBoundingBox().maxCorner);
		EXPECT_EQ(back->getBoundingBox().minCorner, mesh->getBoundingBox().minCorner);
		back->drop();
	}
	mesh->drop();
}

TEST_F(MeshPeerCrossCheckTest, XmlMeshWriterOutputParsesWithPugixml)
{
	SMesh* mesh = new (EMH_DEFAULT) SMesh();
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (int i = 0; i < 30; ++i)
		b->Vertices.push_back(video::S3DVertex((f32)i, 0, 0, 0, 0, 1, video::SColor(255, 1, 2, 3), 0, 0));
	for (int i = 0; i < 28; ++i)
		for (int k : {i, i + 1, i + 2})
			b->Indices.push_back((u16)k);
	mesh->addMeshBuffer(b);
	b->drop();
	CRuvMeshWriter writer(Driver, FileSystem);
	io::CMemoryWriteFile* out = new (EMH_DEFAULT) io::CMemoryWriteFile("out.ruvmesh");
	ASSERT_TRUE(writer.writeMesh(out, mesh));
	pugi::xml_document doc;
	const pugi::xml_parse_result parsed = doc.load_buffer(out->getData(), out->getSize());
	ASSERT_TRUE(parsed) << parsed.description();
	const pugi::xml_node buffer = doc.child("mesh").child("buffer");
	EXPECT_STREQ(buffer.child("vertices").attribute("type").value(), "standard");
	EXPECT_EQ(buffer.child("vertices").attribute("vertexCount").as_int(), 30);
	EXPECT_EQ(buffer.child("indices").attribute("indexCount").as_int(), 84);
	EXPECT_STREQ(buffer.child("material").first_child().attribute("name").value(), "Type");
	out->drop();
	mesh->drop();
}

TEST_F(MeshPeerCrossCheckTest, BinaryModelsReadAlikeByAssimp)
{
	kvtest::Md2Model md2 = kvtest::makeMd2(12, 10, 3);
	md2.glCommandList = true;
	md2.frames[0].scale[1] = 0.5f;
	md2.frames[0].translate[2] = -4;
	kvtest::Md3Model md3 = kvtest::makeMd3(12, 10, 2);
	md3.surfaces.push_back(kvtest::makeMd3(5, 3, 2).surfaces[0]);
	md3.surfaces[1].frames[0][4].z = -200;
	kvtest::ThreeDSMaterial red;
	red.name = "red";
	red.diffuse[1] = 0;
	kvtest::ThreeDSMaterial blue;
	blue.name = "blue";
	blue.diffuse[0] = 0;
	const std::string threeDS =
		kvtest::write3ds({red, blue}, {kvtest::strip3ds(5, "red"), kvtest::strip3ds(3, "blue", 4), kvtest::strip3ds(2, "red", -2)});
	kvtest::B3dNode grid = kvtest::b3dGrid(3, 4);
	// the other reader takes version 4 only, and leaks the key lists of a joint without keys
	kvtest::Ms3dModel ms3d = kvtest::makeMs3dGrid(4, 3);
	ms3d.version = 4;
	ms3d.joints[0].positionKeys.push_back({1.f, {0, 0, 0}});
	ms3d.joints[0].rotationKeys.push_back({1.f, {0, 0, 0}});

	CMD2MeshFileLoader md2Loader;
	CMD3MeshFileLoader md3Loader;
	C3DSMeshFileLoader threeDSLoader(Smgr, FileSystem);
	CB3DMeshFileLoader b3dLoader(Smgr);
	CMS3DMeshFileLoader ms3dLoader(Driver);
	struct Case
	{
		const char* file;
		std::string bytes;
		IMeshLoader* loader;
		//! The file's second and third axes are exchanged by our reader and kept by assimp.
		bool exchanged;
	} cases[] = {
		{"peer.md2", kvtest::writeMd2(md2), &md2Loader, true},
		{"peer.md3", kvtest::writeMd3(md3), &md3Loader, true},
		{"peer.3ds", threeDS, &threeDSLoader, true},
		{"peer.b3d", kvtest::writeB3d({kvtest::nodeChunk(grid)}), &b3dLoader, false},
		{"peer.ms3d", kvtest::writeMs3d(ms3d), &ms3dLoader, false},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.file);
		const std::string path = put(c.file, c.bytes);
		IAnimatedMesh* mesh = loadFile(c.loader, path);
		ASSERT_NE(mesh, nullptr);
		core::aabbox3df theirs;
		EXPECT_EQ(triangles(mesh), assimpTriangles(path, &theirs));
		if (c.exchanged)
		{
			std::swap(theirs.minCorner.Y, theirs.minCorner.Z);
			std::swap(theirs.maxCorner.Y, theirs.maxCorner.Z);
		}
		const core::aabbox3df ours = vertexBox(mesh->getMesh(0));
		EXPECT_TRUE(ours.minCorner.equals(theirs.minCorner, 1e-4f)) << ours.minCorner.X << " " << ours.minCorner.Y << " "
			<< ours.minCorner.Z << " / " << theirs.minCorner.X << " " << theirs.minCorner.Y << " " << theirs.minCorner.Z;
		EXPECT_TRUE(ours.maxCorner.equals(theirs.maxCorner, 1e-4f)) << ours.maxCorner.X << " " << ours.maxCorner.Y << " "
			<< ours.maxCorner.Z << " / " << theirs.maxCorner.X << " " << theirs.maxCorner.Y << " " << theirs.maxCorner.Z;
		mesh->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, ThreeDSFaceCountsAgreeWithLib3ds)
{
	kvtest::ThreeDSMaterial m;
	m.name = "m";
	kvtest::ThreeDSObject ungrouped = kvtest::strip3ds(4, "", 9);
	ungrouped.groups.clear();
	// grouped faces of a material; and faces in no group, which take a default material,
	// with and without materials in the file
	const std::string files[] = {kvtest::write3ds({m}, {kvtest::strip3ds(7, "m"), kvtest::strip3ds(1, "m", 3)}),
		kvtest::write3ds({}, {ungrouped, kvtest::strip3ds(2, "", 1)}, false),
		kvtest::write3ds({m}, {ungrouped, kvtest::strip3ds(2, "m", 1)}, false)};
	for (const std::string& bytes : files)
	{
		const std::string path = put("faces.3ds", bytes);
		C3DSMeshFileLoader loader(Smgr, FileSystem);
		IAnimatedMesh* mesh = loadFile(&loader, path);
		ASSERT_NE(mesh, nullptr);
		Lib3dsFile* file = lib3ds_file_load(path.c_str());
		ASSERT_NE(file, nullptr);
		u32 faces = 0;
		for (Lib3dsMesh* m3 = file->meshes; m3; m3 = m3->next)
			faces += m3->faces;
		lib3ds_file_free(file);
		EXPECT_GT(faces, 10u);
		EXPECT_EQ(triangles(mesh), faces);
		mesh->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, XFilesReadAlikeByAssimpInBothDirections)
{
	kvtest::XMesh m;
	m.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {-1, 2, -4}, {5, 1, 1}};
	m.faces = {{0, 1, 2, 3}, {0, 3, 4}, {1, 5, 2}};
	m.hasMaterialList = true;
	m.faceMaterials = {0, 1, 0};
	kvtest::XMaterial red, blue;
	red.face = {1, 0, 0, 1};
	blue.face = {0, 0, 1, 1};
	m.materials = {red, blue};
	m.hasNormals = true;
	m.normals = {{0, 0, 1}};
	m.normalFaces = {{0, 0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
	kvtest::XModel model;
	model.templates = true;
	model.meshes = {m};
	CXMeshFileLoader loader(Smgr, FileSystem);
	const struct
	{
		const char* file;
		std::string bytes;
	} cases[] = {{"peer_text.x", kvtest::writeXText(model)}, {"peer_bin32.x", kvtest::writeXBinary(model)},
		{"peer_bin64.x", kvtest::writeXBinary(model, 64)}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		const std::string path = put(c.file, c.bytes);
		IAnimatedMesh* mesh = loadFile(&loader, path);
		ASSERT_NE(mesh, nullptr);
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(path, aiProcess_Triangulate);
		ASSERT_NE(scene, nullptr) << importer.GetErrorString();
		EXPECT_EQ(mesh->getMesh(0)->getMeshBufferCount(), scene->mNumMeshes);
		core::aabbox3df theirs;
		const u32 theirTriangles = assimpTriangles(path, &theirs);
		EXPECT_EQ(triangles(mesh), theirTriangles);
		// assimp turns the file's left-handed coordinates right-handed: z negated
		const f32 minZ = theirs.minCorner.Z;
		theirs.minCorner.Z = -theirs.maxCorner.Z;
		theirs.maxCorner.Z = -minZ;
		const core::aabbox3df ours = vertexBox(mesh->getMesh(0));
		EXPECT_TRUE(ours.minCorner.equals(theirs.minCorner, 1e-4f)) << ours.minCorner.X << " " << ours.minCorner.Y << " "
			<< ours.minCorner.Z << " / " << theirs.minCorner.X << " " << theirs.minCorner.Y << " " << theirs.minCorner.Z;
		EXPECT_TRUE(ours.maxCorner.equals(theirs.maxCorner, 1e-4f)) << ours.maxCorner.X << " " << ours.maxCorner.Y << " "
			<< ours.maxCorner.Z << " / " << theirs.maxCorner.X << " " << theirs.maxCorner.Y << " " << theirs.maxCorner.Z;
		mesh->drop();

		// assimp's own X writer, read back by us: it writes left-handed coordinates again
		Assimp::Exporter exporter;
		const std::string back = Folder + "/assimp_" + c.file;
		ASSERT_EQ(exporter.Export(scene, "x", back), aiReturn_SUCCESS);
		IAnimatedMesh* again = loadFile(&loader, back);
		ASSERT_NE(again, nullptr);
		EXPECT_EQ(triangles(again), theirTriangles);
		const core::aabbox3df box = vertexBox(again->getMesh(0));
		EXPECT_TRUE(box.minCorner.equals(ours.minCorner, 1e-4f));
		EXPECT_TRUE(box.maxCorner.equals(ours.maxCorner, 1e-4f));
		again->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, XFilesOfSeveralAnimationSetsPlayEverySetAsAssimpReadsIt)
{
	// assimp keeps each set as an animation of its own from its own frame 0; we play the
	// sets one after another, a set that starts inside the ones before it moved to just
	// after them. Every key assimp reads must then be our pose at its frame so moved,
	// and our frame count the end of the last set.
	auto moves = [](const char* frame, uint32_t type, std::vector<kvtest::XKey> keys) {
		kvtest::XAnimation a;
		a.frame = frame;
		a.keys = {{type, keys}};
		return a;
	};
	const f32 h = std::sqrt(0.5f);
	const std::vector<kvtest::XAnimation> walk = {moves("hip", 2, {{0, {0, 0, 0}}, {30, {30, 0, 0}}}),
		moves("arm", 1, {{0, {1, 1, 1}}, {15, {2, 1, 1}}, {30, {1, 1, 1}}})};
	// the hip turned by one Animation and moved by another
	const std::vector<kvtest::XAnimation> run = {moves("hip", 0, {{0, {1, 0, 0, 0}}, {20, {h, 0, h, 0}}}),
		moves("arm", 2, {{0, {0, 0, 0}}, {20, {0, 0, 4}}}), moves("hip", 2, {{0, {0, 5, 0}}, {20, {0, 25, 3}}})};
	const std::vector<kvtest::XAnimation> idle = {moves("hip", 2, {{5, {1, 1, 1}}, {40, {1, 2, 1}}})};
	kvtest::XFrame hip, arm;
	hip.name = "hip";
	arm.name = "arm";
	kvtest::XModel model;
	model.templates = true;
	model.frames = {hip, arm};
	model.animationSets = {walk, run, idle};
	const std::string debian = "/usr/share/assimp/models/X/Testwuson.X";
	const struct
	{
		const char* file;
		std::string path;
	} cases[] = {{"sets_text.x", put("sets_text.x", kvtest::writeXText(model))},
		{"sets_bin32.x", put("sets_bin32.x", kvtest::writeXBinary(model))}, {"Debian's Testwuson.X", debian}};
	if (access(debian.c_str(), R_OK) != 0)
		ADD_FAILURE() << debian << " is missing: scripts/install-deps installs assimp-testmodels";
	CXMeshFileLoader loader(Smgr, FileSystem);
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.file);
		if (access(c.path.c_str(), R_OK) != 0)
			continue;
		Assimp::Importer importer;
		const aiScene* scene = importer.ReadFile(c.path, 0);
		ASSERT_NE(scene, nullptr) << importer.GetErrorString();
		ASSERT_GT(scene->mNumAnimations, 1u);
		IAnimatedMesh* animated = loadFile(&loader, c.path);
		ASSERT_NE(animated, nullptr);
		ISkinnedMesh* mesh = dynamic_cast<ISkinnedMesh*>(animated);
		ASSERT_NE(mesh, nullptr);
		// what each of assimp's keys must be in our pose at its frame
		struct Expected
		{
			const ISkinnedMesh::SJoint* joint;
			int kind; // 0 position, 1 rotation, 2 scale
			f32 frame;
			core::quaternion value;
		};
		std::map<f32, std::vector<Expected>> byFrame;
		f32 end = -1.f;
		size_t keys = 0;
		for (u32 a = 0; a < scene->mNumAnimations; ++a)
		{
			const aiAnimation* anim = scene->mAnimations[a];
			std::vector<Expected> set;
			for (u32 n = 0; n < anim->mNumChannels; ++n)
			{
				const aiNodeAnim* ch = anim->mChannels[n];
				const s32 id = mesh->getJointNumber(ch->mNodeName.C_Str());
				ASSERT_GE(id, 0) << ch->mNodeName.C_Str();
				const ISkinnedMesh::SJoint* joint = mesh->getAllJoints()[(u32)id];
				// a kind of key that an Animation does not give, assimp fills with one key
				// at frame 0 (the frame's own transformation): where the Animation has keys
				// past frame 0, such a track is left out
				bool moves = false;
				for (u32 k = 0; k < ch->mNumPositionKeys; ++k)
					moves = moves || ch->mPositionKeys[k].mTime != 0;
				for (u32 k = 0; k < ch->mNumRotationKeys; ++k)
					moves = moves || ch->mRotationKeys[k].mTime != 0;
				for (u32 k = 0; k < ch->mNumScalingKeys; ++k)
					moves = moves || ch->mScalingKeys[k].mTime != 0;
				auto filled = [moves](u32 count, f64 time) { return moves && count == 1 && time == 0; };
				// assimp turns the file's left-handed keys right-handed: z negated, and
				// each rotation inverted and then mirrored
				if (!filled(ch->mNumPositionKeys, ch->mNumPositionKeys ? ch->mPositionKeys[0].mTime : 1))
					for (u32 k = 0; k < ch->mNumPositionKeys; ++k)
					{
						const aiVector3D& v = ch->mPositionKeys[k].mValue;
						set.push_back({joint, 0, (f32)ch->mPositionKeys[k].mTime, core::quaternion(v.x, v.y, -v.z, 0)});
					}
				if (!filled(ch->mNumRotationKeys, ch->mNumRotationKeys ? ch->mRotationKeys[0].mTime : 1))
					for (u32 k = 0; k < ch->mNumRotationKeys; ++k)
					{
						const aiQuaternion& q = ch->mRotationKeys[k].mValue;
						set.push_back({joint, 1, (f32)ch->mRotationKeys[k].mTime, core::quaternion(q.x, q.y, -q.z, q.w)});
					}
				if (!filled(ch->mNumScalingKeys, ch->mNumScalingKeys ? ch->mScalingKeys[0].mTime : 1))
					for (u32 k = 0; k < ch->mNumScalingKeys; ++k)
					{
						const aiVector3D& v = ch->mScalingKeys[k].mValue;
						set.push_back({joint, 2, (f32)ch->mScalingKeys[k].mTime, core::quaternion(v.x, v.y, v.z, 0)});
					}
			}
			if (set.empty())
				continue;
			f32 first = set[0].frame, last = set[0].frame;
			for (const Expected& e : set)
			{
				first = std::min(first, e.frame);
				last = std::max(last, e.frame);
			}
			const f32 shift = end >= 0.f && first <= end ? end + 1.f - first : 0.f;
			end = std::max(end, last + shift);
			for (Expected& e : set)
			{
				e.frame += shift;
				byFrame[e.frame].push_back(e);
			}
			keys += set.size();
		}
		EXPECT_GT(keys, 4u);
		EXPECT_EQ(mesh->getFrameCount(), (u32)end);
		int wrong = 0;
		for (const auto& f : byFrame)
		{
			mesh->animateMesh(f.first, 1.f);
			for (const Expected& e : f.second)
			{
				const core::quaternion& w = e.value;
				bool same;
				if (e.kind == 1)
				{
					// q and -q turn alike
					const core::quaternion& r = e.joint->AnimatedRotation;
					const f32 dot = r.X * w.X + r.Y * w.Y + r.Z * w.Z + r.W * w.W;
					same = std::fabs(std::fabs(dot) - 1.f) < 1e-3f;
				}
				else
				{
					const core::vector3df& v = e.kind == 0 ? e.joint->AnimatedPosition : e.joint->AnimatedScale;
					same = v.equals(core::vector3df(w.X, w.Y, w.Z), 1e-3f * (1.f + v.getLength()));
				}
				if (!same && ++wrong <= 5)
					ADD_FAILURE() << e.joint->Name.c_str() << " kind " << e.kind << " at frame " << f.first;
			}
		}
		EXPECT_EQ(wrong, 0);
		animated->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, LightWaveObjectsReadAlikeByAssimp)
{
	// a grid of quads over three surfaces, and the same with a triangle and a pentagon
	const std::string extra = kvtest::writeLwo("LWO2",
		kvtest::lwoTags({"a", "b"}) +
			kvtest::lwoChunk("LAYR", kvtest::lwoBE16(0) + kvtest::lwoBE16(0) + kvtest::lwoF32(0) + kvtest::lwoF32(0) +
				kvtest::lwoF32(0) + kvtest::lwoString("layer")) +
			kvtest::lwoPoints({{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {2, 2, 1}, {0, 2, -1}, {-1, 1, 0}}) +
			kvtest::lwoFaces({{0, 1, 3}, {0, 1, 2, 3, 4}, {1, 2, 3, 4, 5}}) +
			kvtest::lwoSurfaceTags({{0, 0}, {1, 1}, {2, 1}}));
	for (const std::string& bytes : {kvtest::lwo2Grid(6, 3), extra})
	{
		const std::string path = put("object.lwo", bytes);
		CLWOMeshFileLoader loader(Smgr, FileSystem);
		IAnimatedMesh* mesh = loadFile(&loader, path);
		ASSERT_NE(mesh, nullptr);
		core::aabbox3df peerBox;
		const u32 peer = assimpTriangles(path, &peerBox);
		EXPECT_GT(peer, 3u);
		EXPECT_EQ(triangles(mesh), peer);
		const core::aabbox3df box = vertexBox(mesh->getMesh(0));
		EXPECT_EQ(box, peerBox);
		mesh->drop();
	}
}

TEST_F(MeshPeerCrossCheckTest, ModelsWrittenByTheAssimpToolReadAlike)
{
	// our generated models, each written by the tool in every format below
	kvtest::XMesh xMesh;
	xMesh.vertices = {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 3, 0}, {-1, 2, -4}, {5, 1, 1}};
	xMesh.faces = {{0, 1, 2, 3}, {0, 3, 4}, {1, 5, 2}};
	kvtest::XModel xModel;
	xModel.templates = true;
	xModel.meshes = {xMesh};
	kvtest::ThreeDSMaterial red;
	red.name = "red";
	// as assimp reads them: a command list in the MD2 file, version 4 and keys in the Milkshape one
	kvtest::Md2Model md2 = kvtest::makeMd2(12, 10, 1);
	md2.glCommandList = true;
	kvtest::Ms3dModel ms3d = kvtest::makeMs3dGrid(4, 3);
	ms3d.version = 4;
	ms3d.joints[0].positionKeys.push_back({1.f, {0, 0, 0}});
	ms3d.joints[0].rotationKeys.push_back({1.f, {0, 0, 0}});
	kvtest::ObjWriter obj;
	obj.v(0, 0, 0).v(2, 0, 0).v(2, 1, 0).v(0, 1, 3).v(5, 5, -5).f({"1", "2", "3", "4"}).f({"1", "3", "5"});
	const struct
	{
		const char* file;
		std::string bytes;
	} models[] = {
		{"grid.b3d", kvtest::writeB3d({kvtest::nodeChunk(kvtest::b3dGrid(3, 4))})},
		{"grid.ms3d", kvtest::writeMs3d(ms3d)},
		{"strips.3ds", kvtest::write3ds({red}, {kvtest::strip3ds(5, "red"), kvtest::strip3ds(2, "red", -2)})},
		{"model.md2", kvtest::writeMd2(md2)},
		{"model.x", kvtest::writeXText(xModel)},
		{"model.obj", obj.text()},
	};

	CXMeshFileLoader xLoader(Smgr, FileSystem);
	C3DSMeshFileLoader threeDSLoader(Smgr, FileSystem);
	CSTLMeshFileLoader stlLoader;
	COBJMeshFileLoader objLoader(Smgr, FileSystem);
	// Where our reader's rule differs from assimp's reading of the same file: the box
	// assimp gives, turned into ours.
	const struct
	{
		const char* extension;
		const char* format;
		IMeshLoader* loader;
		void (*toOurs)(core::aabbox3df&);
	} formats[] = {
		// assimp turns the file's left-handed coordinates right-handed: z negated
		{"x", "", &xLoader, [](core::aabbox3df& b) {
			 const f32 minZ = b.minCorner.Z;
			 b.minCorner.Z = -b.maxCorner.Z;
			 b.maxCorner.Z = -minZ;
		 }},
		// we exchange the file's second and third axes, as for every 3DS file
		{"3ds", "", &threeDSLoader, [](core::aabbox3df& b) {
			 std::swap(b.minCorner.Y, b.minCorner.Z);
			 std::swap(b.maxCorner.Y, b.maxCorner.Z);
		 }},
		{"stl", "", &stlLoader, [](core::aabbox3df&) {}},
		{"stl", "stlb", &stlLoader, [](core::aabbox3df&) {}},
		// we mirror the file's x, as for every OBJ file
		{"obj", "", &objLoader, [](core::aabbox3df& b) {
			 const f32 minX = b.minCorner.X;
			 b.minCorner.X = -b.maxCorner.X;
			 b.maxCorner.X = -minX;
		 }},
	};
	for (const auto& m : models)
	{
		const std::string source = put(m.file, m.bytes);
		for (const auto& f : formats)
		{
			const std::string out = Folder + "/" + m.file + (*f.format ? "." + std::string(f.format) : "") + "." +
				f.extension;
			SCOPED_TRACE(out);
			ASSERT_TRUE(assimpToolExport(source, out, f.format));
			IAnimatedMesh* mesh = loadFile(f.loader, out);
			ASSERT_NE(mesh, nullptr);
			// both sides in each mesh's own frame: neither applies the scene's node transforms
			core::aabbox3df theirs;
			const u32 theirTriangles = assimpTriangles(out, &theirs);
			EXPECT_GT(theirTriangles, 1u);
			EXPECT_EQ(triangles(mesh), theirTriangles);
			f.toOurs(theirs);
			if (f.loader == &threeDSLoader && !localSystemsAreIdentity(out))
			{
				// we keep a 3DS object's vertices as stored; assimp takes them through the
				// inverse of the object's local coordinate system: only the counts compare
				mesh->drop();
				continue;
			}
			const core::aabbox3df ours = vertexBox(mesh->getMesh(0));
			EXPECT_TRUE(ours.minCorner.equals(theirs.minCorner, 1e-4f)) << ours.minCorner.X << " " << ours.minCorner.Y
				<< " " << ours.minCorner.Z << " / " << theirs.minCorner.X << " " << theirs.minCorner.Y << " "
				<< theirs.minCorner.Z;
			EXPECT_TRUE(ours.maxCorner.equals(theirs.maxCorner, 1e-4f)) << ours.maxCorner.X << " " << ours.maxCorner.Y
				<< " " << ours.maxCorner.Z << " / " << theirs.maxCorner.X << " " << theirs.maxCorner.Y << " "
				<< theirs.maxCorner.Z;
			mesh->drop();
		}
	}
}
