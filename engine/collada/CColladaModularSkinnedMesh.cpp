#include "engine/collada/CColladaModularSkinnedMesh.h"

#include "engine/collada/CColladaMeshBuffer.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/core/ruvMemory.h"
#include "engine/os/os.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

namespace ruv
{

using namespace collada;

namespace
{

//! The module's first buffer and the vertex range it covers.
struct SModulePart
{
	scene::IMeshBuffer* Buffer = nullptr;
	video::S3DVertexComponentArrays* Arrays = nullptr;
	u32 Start = 0;
	u32 Count = 0;
};

SModulePart modulePart(IColladaSkinnedMesh* m)
{
	SModulePart p;
	p.Buffer = m && m->getMeshBufferCount() ? m->getMeshBuffer(0) : nullptr;
	p.Arrays = componentArraysOf(p.Buffer);
	if (!p.Arrays)
		return SModulePart();
	p.Start = p.Buffer->getVertexIndexStart();
	const u32 end = p.Buffer->getVertexIndexEnd();
	p.Count = end > p.Start ? end - p.Start : 0;
	return p;
}

bool byteColours(const video::S3DVertexComponentArrays::SComponent& c)
{
	return c.Data && (c.Type == video::ECT_BYTE || c.Type == video::ECT_UNSIGNED_BYTE);
}

//! Texture coordinates of element v as floats, quantised ones scaled back.
void readTexCoord(const video::S3DVertexComponentArrays::STexCoordComponent& c, u32 v, f32* out)
{
	const u8* p = static_cast<const u8*>(c.Data) + static_cast<size_t>(v) * c.Stride;
	f32 raw[2];
	switch (c.Type)
	{
	case video::ECT_FLOAT:
		std::memcpy(raw, p, 8);
		out[0] = raw[0];
		out[1] = raw[1];
		return;
	case video::ECT_SHORT:
	case video::ECT_UNSIGNED_SHORT:
	{
		u16 s[2];
		std::memcpy(s, p, 4);
		const bool sign = c.Type == video::ECT_SHORT;
		raw[0] = sign ? static_cast<f32>(static_cast<s16>(s[0])) : static_cast<f32>(s[0]);
		raw[1] = sign ? static_cast<f32>(static_cast<s16>(s[1])) : static_cast<f32>(s[1]);
		break;
	}
	default:
	{
		const bool sign = c.Type == video::ECT_BYTE;
		raw[0] = sign ? static_cast<f32>(static_cast<s8>(p[0])) : static_cast<f32>(p[0]);
		raw[1] = sign ? static_cast<f32>(static_cast<s8>(p[1])) : static_cast<f32>(p[1]);
		break;
	}
	}
	// a set without a quantization record stands as it is
	const bool scaled = c.Scale[0] != 0.f || c.Scale[1] != 0.f;
	out[0] = scaled ? raw[0] * c.Scale[0] + c.Offset[0] : raw[0];
	out[1] = scaled ? raw[1] * c.Scale[1] + c.Offset[1] : raw[1];
}

bool hasTexCoords(const video::S3DVertexComponentArrays::STexCoordComponent& c)
{
	return c.Data && (c.Type == video::ECT_FLOAT || c.Type <= video::ECT_UNSIGNED_SHORT);
}

} // namespace

// --- merged buffers

CColladaModularSkinnedMesh::SModularMeshBuffer::SModularMeshBuffer() : MeshBuffer(nullptr), Data(nullptr), DataSize(0)
{
}

CColladaModularSkinnedMesh::SModularMeshBuffer::SModularMeshBuffer(const SModularMeshBuffer& other)
	: MeshBuffer(nullptr), Material(other.Material), Categories(other.Categories), Data(nullptr), DataSize(0)
{
}

CColladaModularSkinnedMesh::SModularMeshBuffer& CColladaModularSkinnedMesh::SModularMeshBuffer::operator=(
	const SModularMeshBuffer& other)
{
	// storage and mesh buffer belong to one merged buffer: only grouping state is copied
	if (this != &other)
	{
		Material = other.Material;
		Categories = other.Categories;
	}
	return *this;
}

CColladaModularSkinnedMesh::SModularMeshBuffer::~SModularMeshBuffer()
{
	realloc(0);
	if (MeshBuffer)
		MeshBuffer->drop();
}

bool CColladaModularSkinnedMesh::SModularMeshBuffer::realloc(u32 size)
{
	delete[] Data;
	Data = nullptr;
	DataSize = 0;
	if (!size)
		return false;
	Data = new (EMH_DEFAULT) u8[size];
	if (!Data)
		return true;
	DataSize = size;
	return false;
}

// --- the mesh

CColladaModularSkinnedMesh::CColladaModularSkinnedMesh(const CColladaDatabase& db, SInstanceModularSkin* instance,
	IRootSceneNode* root, s32, bool, video::IVideoDriver*)
	: IColladaSkinnedMesh(db), Instance(instance), RootNode(root), Categories(nullptr), CategoryCount(0),
	  BoundingBoxDirty(true), RebuildCount(0), SkinningDriver(nullptr)
{
	const CResImage& img = db.image();
	if (!img.contains(instance, sizeof(SInstanceModularSkin)))
		Instance = nullptr;
	u64 slots = 0;
	if (Instance)
	{
		const s32 count = Instance->CategoryCount, extra = Instance->ExtraCount;
		Categories = img.array<SModularSkinCategory>(Instance->Categories, count > 0 ? static_cast<u32>(count) : 0);
		slots = static_cast<u64>(count) + static_cast<u64>(extra);
		if (count < 0 || extra < 0 || (count > 0 && !Categories) || slots > MAX_SLOTS)
		{
			os::Printer::log("Modular skin refused: category counts", ELL_ERROR);
			Categories = nullptr;
			slots = 0;
		}
		else
			CategoryCount = count;
	}
	setModuleCount(static_cast<u32>(slots), false);
	for (u32 j = 0; j < Modules.size(); ++j)
	{
		// slots past the category table have no default module
		const SModularSkinCategory* c = category(static_cast<s32>(j));
		const s32 m = c ? getModuleId(img.text(c->DefaultModule)) : -1;
		if (m != CurrentModuleIds[j])
			setCategoryModule(static_cast<s32>(j), m);
	}
	computeBoundingBox();
}

CColladaModularSkinnedMesh::~CColladaModularSkinnedMesh()
{
	Buffers.clear();
	for (u32 i = 0; i < Modules.size(); ++i)
		releaseModule(i);
}

const SModularSkinCategory* CColladaModularSkinnedMesh::category(s32 c) const
{
	return Categories && c >= 0 && c < CategoryCount ? Categories + c : nullptr;
}

const SModularSkinModule* CColladaModularSkinnedMesh::module(s32 c, s32 m) const
{
	const SModularSkinCategory* cat = category(c);
	if (!cat || m < 0 || m >= cat->ModuleCount)
		return nullptr;
	const SModularSkinModule* modules = Database.image().array<SModularSkinModule>(cat->Modules, cat->ModuleCount);
	return modules ? modules + m : nullptr;
}

s32 CColladaModularSkinnedMesh::getCategoryCount() const { return CategoryCount; }

const c8* CColladaModularSkinnedMesh::getCategoryName(s32 c) const
{
	const SModularSkinCategory* cat = category(c);
	return cat ? Database.image().text(cat->Name) : nullptr;
}

s32 CColladaModularSkinnedMesh::getCategoryModuleCount(s32 c) const
{
	// a table outside the image offers no modules
	const SModularSkinCategory* cat = category(c);
	return cat && module(c, 0) ? cat->ModuleCount : 0;
}

const c8* CColladaModularSkinnedMesh::getModuleName(s32 c, s32 m) const
{
	const SModularSkinModule* mod = module(c, m);
	const SInstanceController* in = mod ? Database.image().ref<SInstanceController>(mod->Instance) : nullptr;
	return in ? Database.image().text(in->URL) : nullptr;
}

s32 CColladaModularSkinnedMesh::getCategoryId(const c8* name) const
{
	for (s32 c = 0; c < CategoryCount; ++c)
		if (sameText(getCategoryName(c), name))
			return c;
	return -1;
}

s32 CColladaModularSkinnedMesh::getModuleId(const c8* name) const
{
	if (!name)
		return -1;
	for (s32 c = 0; c < CategoryCount; ++c)
	{
		const s32 n = getCategoryModuleCount(c);
		for (s32 m = 0; m < n; ++m)
			if (sameText(getModuleName(c, m), name))
				return m;
	}
	return -1;
}

s32 CColladaModularSkinnedMesh::getCurrentModuleId(s32 slot) const
{
	return slot >= 0 && static_cast<u32>(slot) < CurrentModuleIds.size() ? CurrentModuleIds[slot] : -1;
}

const c8* CColladaModularSkinnedMesh::getCurrentModuleName(s32 slot) const
{
	const s32 id = getCurrentModuleId(slot);
	return id == -1 ? nullptr : getModuleName(slot, id);
}

void CColladaModularSkinnedMesh::releaseModule(u32 slot)
{
	IColladaSkinnedMesh* m = Modules[slot];
	if (!m)
		return;
	Modules[slot] = nullptr;
	// the root lists what it built without holding it: a module going away must leave them
	CColladaSkinnedMesh::forgetInRoot(RootNode, m);
	m->drop();
}

void CColladaModularSkinnedMesh::setCategoryModule(s32 slot, s32 moduleIndex)
{
	// an unknown category, or a module index of another category, selects nothing
	if (slot < 0 || static_cast<u32>(slot) >= Modules.size() || moduleIndex == CurrentModuleIds[slot])
		return;
	if (moduleIndex != -1 && (moduleIndex < 0 || moduleIndex >= getCategoryModuleCount(slot)))
		return;
	releaseModule(static_cast<u32>(slot));
	CurrentModuleIds[slot] = -1;
	if (moduleIndex != -1)
	{
		const SModularSkinModule* mod = module(slot, moduleIndex);
		SInstanceController* in = mod ? Database.image().ref<SInstanceController>(mod->Instance) : nullptr;
		IColladaMesh* mesh = in ? Database.constructControllerInstance(in, RootNode) : nullptr;
		IColladaSkinnedMesh* skinned = dynamic_cast<IColladaSkinnedMesh*>(mesh);
		if (mesh && !skinned)
		{
			os::Printer::log("Module is no skinned mesh", getModuleName(slot, moduleIndex), ELL_WARNING);
			mesh->drop();
		}
		if (skinned)
		{
			Modules[slot] = skinned;
			CurrentModuleIds[slot] = moduleIndex;
		}
	}
	updateBuffer(!Prepared);
}

void CColladaModularSkinnedMesh::setCategoryModule(const c8* categoryName, const c8* moduleName)
{
	setCategoryModule(getCategoryId(categoryName), getModuleId(moduleName));
}

s32 CColladaModularSkinnedMesh::setModule(u32 slot, IColladaSkinnedMesh* mesh)
{
	if (slot >= Modules.size() || Modules[slot] == mesh)
		return 0;
	if (mesh)
		mesh->grab();
	releaseModule(slot);
	Modules[slot] = mesh;
	return updateBuffer(!Prepared);
}

void CColladaModularSkinnedMesh::setModules(IColladaSkinnedMesh** meshes, u32 count)
{
	if (!count)
		count = Modules.size();
	setModuleCount(count, false);
	for (u32 i = 0; meshes && i < count; ++i)
	{
		if (Modules[i] == meshes[i])
			continue;
		if (meshes[i])
			meshes[i]->grab();
		releaseModule(i);
		Modules[i] = meshes[i];
	}
	updateBuffer(!Prepared);
}

s32 CColladaModularSkinnedMesh::setModuleCount(u32 count, bool update)
{
	const u32 old = Modules.size();
	for (u32 i = count; i < old; ++i)
		releaseModule(i);
	Modules.set_used(count);
	CurrentModuleIds.set_used(count);
	for (u32 i = old; i < count; ++i)
	{
		Modules[i] = nullptr;
		CurrentModuleIds[i] = -1;
	}
	return update && count < old ? updateBuffer(!Prepared) : 0;
}

// --- merging

void CColladaModularSkinnedMesh::groupModules()
{
	for (u32 c = 0; c < Modules.size(); ++c)
	{
		IColladaSkinnedMesh* m = Modules[c];
		if (!m)
			continue;
		SMaterial* record = m->Materials.size() ? m->Materials[0] : nullptr;
		const CColladaDatabase* db = record ? m->findDatabase(record) : nullptr;
		const c8* id = db ? db->image().text(record->ID) : nullptr;
		const SModulePart part = modulePart(m);
		CMaterial* asset = id && RootNode ? RootNode->findMaterial(id) : nullptr;
		if (!asset && id && part.Arrays)
		{
			asset = db->constructMaterial(record, RootNode);
			if (asset && RootNode)
				RootNode->Materials.push_back(asset);
		}
		if (!asset || !part.Arrays)
		{
			os::Printer::log("Module left out of the merge: no material or buffer", m->UID, ELL_WARNING);
			continue;
		}
		const video::SMaterial& material = asset->getRefreshedMaterial();
		u32 b = 0;
		for (; b < Buffers.size(); ++b)
		{
			if (!(Buffers[b].Material == material))
				continue;
			// a merged buffer stays within what 16-bit indices address
			u64 vertices = part.Count;
			for (u32 k = 0; k < Buffers[b].Categories.size(); ++k)
				vertices += modulePart(Modules[Buffers[b].Categories[k]]).Count;
			if (vertices <= MAX_MERGED_VERTICES)
				break;
		}
		if (b < Buffers.size())
			Buffers[b].Categories.push_back(c);
		else
		{
			SModularMeshBuffer merged;
			merged.Material = material;
			merged.Categories.push_back(c);
			Buffers.push_back(merged);
			Materials.push_back(record);
		}
		if (!RootNode)
			asset->drop();
	}
}

bool CColladaModularSkinnedMesh::buildMergedBuffer(u32 b, bool positionsFromProcessBuffer)
{
	SModularMeshBuffer& merged = Buffers[b];
	enum
	{
		NORMAL,
		TCOORD0,
		TCOORD1,
		COLOR0,
		COLOR1,
		PARTS
	};
	static const u32 sizes[PARTS] = {12, 8, 8, 4, 4};
	bool has[PARTS] = {};
	u64 vertexSize = positionsFromProcessBuffer ? 0 : 12;
	u64 vertices = 0, indices = 0;
	for (u32 k = 0; k < merged.Categories.size(); ++k)
	{
		const SModulePart p = modulePart(Modules[merged.Categories[k]]);
		if (!p.Arrays)
			continue;
		const bool present[PARTS] = {!positionsFromProcessBuffer && p.Arrays->Normal.Data != nullptr,
			hasTexCoords(p.Arrays->TexCoord[0]), hasTexCoords(p.Arrays->TexCoord[1]), byteColours(p.Arrays->Color0),
			byteColours(p.Arrays->Color1)};
		for (u32 c = 0; c < PARTS; ++c)
			if (present[c] && !has[c])
			{
				has[c] = true;
				vertexSize += sizes[c];
			}
		vertices += p.Count;
		indices += p.Buffer->getIndices() ? p.Buffer->getIndexCount() : 0;
	}
	const u64 indexOffset = (vertexSize * vertices + 3) & ~u64(3);
	const u64 size = indexOffset + 2 * indices;
	if (size > 0x7FFFFFFFu || merged.realloc(static_cast<u32>(size)))
		return false;

	video::S3DVertexComponentArrays a;
	std::memset(&a, 0, sizeof(a));
	a.Position.Type = a.Normal.Type = a.TexCoord[0].Type = a.TexCoord[1].Type = video::ECT_FLOAT;
	a.Color0.Type = a.Color1.Type = video::ECT_UNSIGNED_BYTE;
	a.Position.Stride = a.Normal.Stride = 12;
	a.TexCoord[0].Stride = a.TexCoord[1].Stride = 8;
	a.Color0.Stride = a.Color1.Stride = 4;
	const u32 stride = static_cast<u32>(vertexSize);
	u32 offset = 0;
	if (!positionsFromProcessBuffer)
	{
		a.Position.Data = merged.Data;
		a.Position.Stride = stride;
		offset = 12;
		if (has[NORMAL])
		{
			a.Normal.Data = merged.Data + 12;
			a.Normal.Stride = stride;
			offset = 24;
		}
	}
	video::S3DVertexComponentArrays::SComponent* components[PARTS] = {
		nullptr, &a.TexCoord[0], &a.TexCoord[1], &a.Color0, &a.Color1};
	for (u32 c = TCOORD0; c < PARTS; ++c)
		if (has[c])
		{
			components[c]->Data = merged.Data + offset;
			components[c]->Stride = stride;
			offset += sizes[c];
		}

	u8* cursor[PARTS] = {};
	for (u32 c = TCOORD0; c < PARTS; ++c)
		cursor[c] = has[c] ? static_cast<u8*>(components[c]->Data) : nullptr;
	u16* index = reinterpret_cast<u16*>(merged.Data + indexOffset);
	u32 base = 0;
	const video::SColor white(255, 255, 255, 255);
	for (u32 k = 0; k < merged.Categories.size(); ++k)
	{
		const SModulePart p = modulePart(Modules[merged.Categories[k]]);
		if (!p.Arrays)
			continue;
		const video::S3DVertexComponentArrays& m = *p.Arrays;
		// the module's vertices from its first one on, not from element 0
		for (u32 t = 0; t < 2; ++t)
		{
			if (!has[TCOORD0 + t] || !hasTexCoords(m.TexCoord[t]))
				continue;
			u8* d = cursor[TCOORD0 + t];
			const auto& tc = m.TexCoord[t];
			if (tc.Type == video::ECT_FLOAT)
			{
				const u8* s = static_cast<const u8*>(tc.Data) + static_cast<size_t>(p.Start) * tc.Stride;
				for (u32 v = 0; v < p.Count; ++v, d += stride, s += tc.Stride)
					std::memcpy(d, s, 8);
			}
			else
				for (u32 v = 0; v < p.Count; ++v, d += stride)
					readTexCoord(tc, p.Start + v, reinterpret_cast<f32*>(d));
		}
		const video::S3DVertexComponentArrays::SComponent* colours[2] = {&m.Color0, &m.Color1};
		for (u32 t = 0; t < 2; ++t)
		{
			if (!has[COLOR0 + t])
				continue;
			// a module without colours shows opaque white, not transparent black
			const bool own = byteColours(*colours[t]);
			for (u32 v = 0; v < p.Count; ++v)
			{
				u8* d = cursor[COLOR0 + t] + static_cast<size_t>(v) * stride;
				if (own)
					std::memcpy(d, static_cast<const u8*>(colours[t]->Data) +
							static_cast<size_t>(p.Start + v) * colours[t]->Stride, 4);
				else
					std::memcpy(d, &white, 4);
			}
		}
		for (u32 c = TCOORD0; c < PARTS; ++c)
			if (cursor[c])
				cursor[c] += static_cast<size_t>(p.Count) * stride;
		const u16* in = p.Buffer->getIndices();
		const u32 n = in ? p.Buffer->getIndexCount() : 0;
		for (u32 i = 0; i < n; ++i)
			*index++ = static_cast<u16>(in[i] - p.Start + base);
		base += p.Count;
	}
	if (!merged.Categories.size())
		return true;
	// the merged buffer's own material copy outlives the modules it was taken from
	merged.MeshBuffer = new (EMH_DEFAULT) CColladaMeshBufferRef(merged.Material, a, 0, static_cast<u32>(vertices),
		reinterpret_cast<u16*>(merged.Data + indexOffset), static_cast<u32>(indices), &Box);
	return true;
}

s32 CColladaModularSkinnedMesh::updateBuffer(bool positionsFromProcessBuffer)
{
	++RebuildCount;
	Buffers.clear();
	Materials.clear();
	groupModules();
	for (u32 b = 0; b < Buffers.size(); ++b)
		if (!buildMergedBuffer(b, positionsFromProcessBuffer))
		{
			// keep count, buffers and material table in step: drop what has no mesh buffer
			while (Buffers.size() > b)
				Buffers.erase(Buffers.size() - 1);
			Materials.set_used(b);
			return 1;
		}
	return 0;
}

// --- per frame

scene::IMeshBuffer* CColladaModularSkinnedMesh::getMeshBuffer(u32 index) const
{
	return index < Buffers.size() ? Buffers[index].MeshBuffer : nullptr;
}

void CColladaModularSkinnedMesh::computeBoundingBox()
{
	bool first = true;
	for (u32 i = 0; i < Modules.size(); ++i)
	{
		if (!Modules[i])
			continue;
		const core::aabbox3df& b = Modules[i]->getBoundingBox();
		if (first)
			Box = b;
		else
		{
			Box.addInternalPoint(b.maxCorner);
			Box.addInternalPoint(b.minCorner);
		}
		first = false;
	}
	BoundingBoxDirty = false;
}

const core::aabbox3df& CColladaModularSkinnedMesh::getBoundingBox() const
{
	if (BoundingBoxDirty)
		const_cast<CColladaModularSkinnedMesh*>(this)->computeBoundingBox();
	return Box;
}

void CColladaModularSkinnedMesh::onAnimate(u32 timeMs)
{
	for (u32 i = 0; i < Modules.size(); ++i)
		if (Modules[i])
			Modules[i]->onAnimate(timeMs);
	BoundingBoxDirty = true;
}

void CColladaModularSkinnedMesh::skin(u32 bufferIndex)
{
	if (bufferIndex >= Buffers.size() || !Buffers[bufferIndex].MeshBuffer)
		return;
	const SModularMeshBuffer& merged = Buffers[bufferIndex];
	video::S3DVertexComponentArrays* a = componentArraysOf(merged.MeshBuffer);
	u8* pos = static_cast<u8*>(a->Position.Data);
	u8* nor = static_cast<u8*>(a->Normal.Data);
	if (!pos)
		return;
	for (u32 k = 0; k < merged.Categories.size(); ++k)
	{
		const u32 slot = merged.Categories[k];
		IColladaSkinnedMesh* m = slot < Modules.size() ? Modules[slot] : nullptr;
		const SModulePart p = modulePart(m);
		if (!p.Arrays)
			continue;
		video::S3DVertexComponentArrays& ma = *p.Arrays;
		const video::S3DVertexComponentArrays::SComponent keptPosition = ma.Position, keptNormal = ma.Normal;
		ma.Position.Data = pos - static_cast<ptrdiff_t>(a->Position.Stride) * p.Start;
		ma.Position.Stride = a->Position.Stride;
		ma.Normal.Data = nor ? nor - static_cast<ptrdiff_t>(a->Normal.Stride) * p.Start : nullptr;
		ma.Normal.Stride = nor ? a->Normal.Stride : ma.Normal.Stride;
		// as the plain skinned mesh does: a morph under the module has vertices only while
		// prepared, and unprepared it was skinned as nothing. Its block is scratch for this
		// call alone, taken after the merged buffer's and given back before it.
		const CColladaSkinnedMesh* plain = m->getType() == 2 ? dynamic_cast<const CColladaSkinnedMesh*>(m) : nullptr;
		IColladaMesh* source = plain && SkinningDriver ? plain->getSourceMesh() : nullptr;
		const bool sourcePrepared = source && (source->onPrepareBufferForRendering(EPBS_RENDERING, SkinningDriver, 0) & 4);
		m->skin(0);
		if (sourcePrepared)
			source->releaseProcessBuffer(SkinningDriver, 0);
		pos += static_cast<size_t>(a->Position.Stride) * p.Count;
		if (nor)
			nor += static_cast<size_t>(a->Normal.Stride) * p.Count;
		ma.Position = keptPosition;
		ma.Normal = keptNormal;
	}
}

u32 CColladaModularSkinnedMesh::onPrepareBufferForRendering(
	E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, u32 bufferIndex)
{
	if (!SkinningEnabled || bufferIndex >= Buffers.size() || !Buffers[bufferIndex].MeshBuffer || !driver)
		return 16;
	CColladaMeshBufferRef* mb = Buffers[bufferIndex].MeshBuffer;
	const u32 mask = mb->getMaterial().getFlag(video::EMF_LIGHTING) ? video::EVA_POSITION | video::EVA_NORMAL
																	: video::EVA_POSITION;
	video::S3DVertexComponentArrays* a = componentArraysOf(mb);
	if (!(mask & video::EVA_NORMAL))
		a->Normal.Data = nullptr;
	const u32 answer = driver->getProcessBuffer(mb->getVertexIndexStart(), mb->getVertexIndexEnd(), mask,
		step == EPBS_REGISTRATION ? video::EPBT_KEPT : video::EPBT_FRAME, *a, &mb->Binding, false);
	if (answer & 4)
	{
		Prepared = true;
		SkinningDriver = driver;
		skin(bufferIndex);
		SkinningDriver = nullptr;
	}
	return answer;
}

void CColladaModularSkinnedMesh::setIsSkinningEnabled(bool enabled)
{
	if (!Prepared)
		return;
	for (u32 i = 0; i < Modules.size(); ++i)
		if (Modules[i])
			Modules[i]->setIsSkinningEnabled(enabled);
	SkinningEnabled = enabled;
}

} // namespace ruv
