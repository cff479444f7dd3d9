// Reads node attributes from arbitrary bytes into a node of this engine's drawable
// kinds: the first byte picks the kind, the rest is the attribute XML. The node is
// then registered and drawn on the null driver over a file system that finds no
// file, and its attributes are written back out.
#include "engine/batch/CBatchMesh.h"
#include "engine/batch/CBatchSceneNode.h"
#include "engine/io/CFileSystem.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/mesh/CMeshBuffer.h"
#include "engine/mesh/SMesh.h"
#include "engine/scene/CSceneManager.h"
#include "engine/video/CNullDriver.h"
#include "engine/xml/CAttributes.h"
#include "engine/xml/IXMLReader.h"

#include <cstdint>

using namespace ruv;
using namespace ruv::scene;

namespace
{

SMesh* smallMesh()
{
	SMeshBuffer* b = new (EMH_DEFAULT) SMeshBuffer();
	for (int i = 0; i < 4; ++i)
		b->Vertices.push_back(video::S3DVertex((f32)(i & 1), 0, (f32)(i >> 1), 0, 1, 0, video::SColor(0xFFFFFFFFu), 0, 0));
	for (u16 i : {0, 1, 2, 1, 3, 2})
		b->Indices.push_back(i);
	b->recalculateBoundingBox();
	SMesh* m = new (EMH_DEFAULT) SMesh();
	m->addMeshBuffer(b);
	b->drop();
	m->recalculateBoundingBox();
	return m;
}

ISceneNode* makeNode(CSceneManager* smgr, u8 kind)
{
	// the top kinds are the octree and the terrain ("MinimalPolysPerNode", "Mesh",
	// "Heightmap", "TextureScale1", "TextureScale2")
	if (kind >= 0xF8)
	{
		SMesh* m = smallMesh();
		ISceneNode* n = smgr->addOctTreeSceneNode(m, nullptr, -1, 0);
		m->drop();
		return n;
	}
	if (kind >= 0xF0)
		return smgr->addSceneNode("terrain");
	switch (kind % 5)
	{
	case 0:
	{
		SMesh* m = smallMesh();
		ISceneNode* n = smgr->addMeshSceneNode(m);
		m->drop();
		return n;
	}
	case 1:
	{
		SMesh* m = smallMesh();
		ISceneNode* n = smgr->addWaterSurfaceSceneNode(m, 2.f, 300.f, 10.f);
		m->drop();
		return n;
	}
	case 2:
		return smgr->addCubeSceneNode();
	case 3:
		return smgr->addSphereSceneNode();
	default:
	{
		IBatchMesh* mesh = new (EMH_DEFAULT) CBatchMesh<SNodeSegment>();
		ISceneNode* n = new (EMH_DEFAULT) CBatchSceneNode<SNodeSegment>(-1, mesh, (kind & 8) != 0);
		mesh->drop();
		smgr->getRootSceneNode()->addChild(n);
		n->drop();
		return n;
	}
	}
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	io::CFileSystem* fs = new (EMH_DEFAULT) io::CFileSystem();
	video::IVideoDriver* driver = video::createNullDriver(fs, core::dimension2d<s32>(64, 64));
	CSceneManager* smgr = new (EMH_DEFAULT) CSceneManager(driver, fs, nullptr);
	smgr->addCameraSceneNode(nullptr, core::vector3df(0, 0, -20), core::vector3df(0, 0, 0));
	ISceneNode* node = makeNode(smgr, data[0]);

	io::IReadFile* file = new (EMH_DEFAULT)
		io::CMemoryReadFile(const_cast<uint8_t*>(data + 1), static_cast<long>(size - 1), "fuzz.xml", false);
	io::IXMLReader* reader = io::createIXMLReader(file);
	file->drop();
	io::CAttributes* in = new (EMH_DEFAULT) io::CAttributes(driver);
	if (reader)
	{
		while (reader->read() && reader->getNodeType() != io::EXNT_ELEMENT)
		{
		}
		if (!in->read(reader, true, reader->getNodeName()))
			in->read(reader, false);
		reader->drop();
	}
	node->deserializeAttributes(in);
	in->drop();
	node->setVisible(true);
	smgr->update(16.f);
	smgr->drawAll();
	io::CAttributes* out = new (EMH_DEFAULT) io::CAttributes(driver);
	node->serializeAttributes(out);
	out->drop();
	smgr->drop();
	driver->drop();
	fs->drop();
	return 0;
}
