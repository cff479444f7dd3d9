#include "engine/collada/CColladaMesh.h"

#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/core/ruvMemory.h"

namespace ruv
{

using namespace collada;

u32 SControllerNesting::Depth = 0;

const CColladaDatabase* IColladaMesh::findDatabase(const void* record) const
{
	if (Database.image().contains(record, sizeof(SMaterial)))
		return &Database;
	for (u32 i = 0; i < OtherDatabases.size(); ++i)
		if (OtherDatabases[i].image().contains(record, sizeof(SMaterial)))
			return &OtherDatabases[i];
	return nullptr;
}

void IColladaMesh::keepDatabase(const CColladaDatabase& db)
{
	if (!db.getResFile() || db.getResFile() == Database.getResFile())
		return;
	for (u32 i = 0; i < OtherDatabases.size(); ++i)
		if (OtherDatabases[i].getResFile() == db.getResFile())
			return;
	OtherDatabases.push_back(db);
}

CColladaMesh::CColladaMesh(const CColladaDatabase& db, const SGeometry& geometry)
	: IColladaMesh(db), Geometry(const_cast<SGeometry*>(&geometry))
{
	const CResImage& img = db.image();
	if (const c8* id = img.text(geometry.ID))
		UID = id;
	const SMesh* mesh = img.ref<SMesh>(geometry.MeshData);
	if (!mesh)
		return;
	const SMeshBuffer* records = img.array<SMeshBuffer>(mesh->Buffers, mesh->BufferCount);
	const u32 n = records ? mesh->BufferCount : 0;
	Materials.set_used(n);
	Buffers.reallocate(n);
	for (u32 i = 0; i < n; ++i)
	{
		Materials[i] = nullptr;
		Buffers.push_back(new (EMH_DEFAULT) CColladaMeshBuffer(img, records + i, mesh));
	}
	Box = core::aabbox3df(mesh->Box[0], mesh->Box[1], mesh->Box[2], mesh->Box[3], mesh->Box[4], mesh->Box[5]);
}

CColladaMesh::~CColladaMesh()
{
	for (u32 i = 0; i < Buffers.size(); ++i)
		Buffers[i]->drop();
}

scene::IMeshBuffer* CColladaMesh::getMeshBuffer(u32 index) const
{
	return index < Buffers.size() ? Buffers[index] : nullptr;
}

} // namespace ruv
