#include "engine/collada/CParticleSystemSceneNode.h"

#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/ps/CPSQuadMeshBuffer.h"
#include "engine/ps/IParticleSystem.h"
#include "engine/ps/PModels.h"
#include "engine/ps/PRenderDataBillboardModel.h"
#include "engine/ps/PSManager.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/SViewFrustum.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>

namespace ruv
{
namespace collada
{

namespace
{

// The emitter record's word at a byte offset (the record keeps the file's layout).
u32 word(const SEmitter& e, u32 offset)
{
	return offset == 0 ? e.ID : e.Words[offset / 4 - 1];
}

f32 real(const SEmitter& e, u32 offset)
{
	const u32 bits = word(e, offset);
	f32 v;
	std::memcpy(&v, &bits, sizeof(v));
	return v;
}

template <class T> void setAt(ps::IParticleSystem& system, const c8* name, const T& value)
{
	if (T* p = static_cast<T*>(system.getParameter(name)))
		*p = value;
}

scene::ESCENE_NODE_TYPE forceNodeType()
{
	return static_cast<scene::ESCENE_NODE_TYPE>(scene::makeNodeTypeCode('d', 'a', 'e', 'f'));
}

} // namespace

CParticleSystemSceneNode::CParticleSystemSceneNode(
	const CColladaDatabase& db, SEmitter& emitter, Ref names, IRootSceneNode* root)
	: CSceneNode(db, nullptr), System(nullptr), Quad(nullptr), LastTime(0), ViewMatrix(nullptr), Emitter(&emitter),
	  Names(names), Root(root), TextureAnimation(false)
{
	if (const c8* id = db.image().text(emitter.ID))
		UID = id;
	if (root)
		root->ParticleSystems.push_back(this);
}

CParticleSystemSceneNode::~CParticleSystemSceneNode()
{
	// the root would otherwise attach and bind animators through a dead node
	if (Root)
		for (auto it = Root->ParticleSystems.begin(); it != Root->ParticleSystems.end(); ++it)
			if (*it == this)
			{
				Root->ParticleSystems.erase(it);
				break;
			}
	delete System;
	if (Quad)
		Quad->drop();
	for (u32 i = 0; i < Materials.size(); ++i)
		Materials[i]->drop();
}

scene::ESCENE_NODE_TYPE CParticleSystemSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(scene::makeNodeTypeCode('d', 'a', 'e', 'p'));
}

const core::aabbox3df& CParticleSystemSceneNode::getBoundingBox() const
{
	static const core::aabbox3df box(-1, -1, -1, 1, 1, 1);
	return box;
}

u32 CParticleSystemSceneNode::getParticleCount() const { return System ? System->getParticleCount() : 0; }

void CParticleSystemSceneNode::initParticleSystem()
{
	if (System)
		return;
	System = ps::PSManager::getInstance().createParticleSystem();
	if (!System)
		return;
	ps::IParticleSystem& s = *System;
	const SEmitter& e = *Emitter;
	const CResImage& img = Database.image();

	const s32 type = static_cast<s32>(word(e, 8));
	setAt(s, "EmitterType", type);
	const u32 shapeCount = type == 0 ? 3 : type == 1 ? 1 : type == 2 ? 2 : 0;
	if (const f32* v = shapeCount ? img.array<f32>(word(e, 12), shapeCount) : nullptr)
	{
		s.setParameter("RadiusLength", v[0]);
		if (type == 0)
		{
			s.setParameter("Width", v[1]);
			s.setParameter("Height", v[2]);
		}
		else if (type == 2)
			s.setParameter("Height", v[1]);
	}
	setAt(s, "MaxParticles", static_cast<s32>(word(e, 24)));
	const c8* const floats[9] = {"BirthRate", "Life", "LifeVariation", "TargetSize", "SizeVariation", "SizeGrowthTime",
		"SizeFadeTime", "Speed", "SpeedVariation"};
	const u32 floatOffsets[9] = {32, 40, 44, 48, 52, 56, 60, 64, 68};
	for (u32 i = 0; i < 9; ++i)
		s.setParameter(floats[i], real(e, floatOffsets[i]));

	const s32 directionType = static_cast<s32>(word(e, 72));
	if (directionType == 1)
	{
		if (const f32* d = img.array<f32>(word(e, 76), 4))
		{
			setAt(s, "Direction", core::vector3df(d[0], d[1], d[2]));
			s.setParameter("DirectionVariation", d[3]);
		}
	}
	else if (directionType == 2)
	{
		if (const f32* d = img.array<f32>(word(e, 76), 2))
			s.setParameter("DirectionVariation", d[1]);
	}
	else if (directionType == 0)
		setAt(s, "Direction", core::vector3df(0, 0, 0));

	setAt(s, "AnimKeyMappingType", static_cast<s32>(word(e, 100)));
	const c8* const anim[6] = {"AnimOffset", "AnimOffsetVariation", "AnimLength", "AnimLengthVariation",
		"AnimScaleMultiplier", "AnimScaleMultiplierVariation"};
	const u32 animOffsets[6] = {92, 96, 104, 108, 112, 116};
	for (u32 i = 0; i < 6; ++i)
		s.setParameter(anim[i], real(e, animOffsets[i]));

	Quad = new (EMH_DEFAULT) ps::CPSQuadMeshBuffer();
	setAt<scene::IMeshBuffer*>(s, "RenderMesh", Quad);
	ViewMatrix = static_cast<core::CMatrix4<f32>*>(s.getParameter("ViewMatrix"));
	s.setWorldMatrixPtr(&AbsoluteTransformation);
	s.setRecordImage(img);
	s.init();
}

void CParticleSystemSceneNode::prepareMaterial()
{
	Materials.reallocate(MaterialRecords.size());
	for (u32 i = 0; i < MaterialRecords.size(); ++i)
	{
		SMaterial* record = MaterialRecords[i];
		if (!record)
			continue;
		const CResImage& img = Database.image();
		const c8* id = img.text(record->ID);
		CMaterial* material = Root && id ? Root->findMaterial(id) : nullptr;
		if (!material)
		{
			material = Database.constructMaterial(record, Root);
			// a material the database cannot build leaves the node without it
			if (!material)
				continue;
			if (Root)
				Root->Materials.push_back(material);
			else
				material->drop();
			video::SMaterial& m = material->getRefreshedMaterial();
			const s32 t = m.getMaterialType();
			if (t == video::EMT_TRANSPARENT_ALPHA_CHANNEL || t == video::EMT_TRANSPARENT_VERTEX_ALPHA ||
				t == video::EMT_TRANSPARENT_REFLECTION_2_LAYER || t == video::EMT_2D_ALPHA)
				m.setMaterialType(video::EMT_TRANSPARENT_TEXTURE_VERTEX_ALPHA);
		}
		material->grab();
		Materials.push_back(material);
		video::SMaterial& m = material->getRefreshedMaterial();
		if (Quad)
			Quad->Material = &m;
		if (m.getFlag(video::EMF_LIGHTING))
			m.setFlag(video::EMF_LIGHTING, false);

		ps::PColorModel* colour = dynamic_cast<ps::PColorModel*>(System);
		const c8* target = img.text(record->Words[2]);
		if (!colour || !target || !*target)
			continue;
		++target;
		const SAnimation* diffuse = Database.getAnimation(target, SChannel::DIFFUSE, 255);
		if (!diffuse)
			diffuse = Database.getAnimation(target, 25, 255);
		colour->DiffuseColorTrack = diffuse;
		colour->setDiffuseColorHandler(Database.getStoredTrackEx(diffuse));
		colour->TextureTransformTrack = Database.getAnimation(target, SChannel::TEXTURE_TRANSFORM, 255);
		TextureAnimation = colour->TextureTransformTrack != nullptr;
	}
}

void CParticleSystemSceneNode::attach(scene::ISceneNode* root)
{
	const CResImage& img = Database.image();
	const u32* list = img.array<u32>(Names, 2);
	const u32 count = list ? list[0] : 0;
	const u32* entries = count ? img.array<u32>(list[1], count) : nullptr;
	for (u32 i = 0; root && entries && i < count; ++i)
	{
		const c8* reference = img.text(entries[i]);
		if (!reference || !*reference)
			continue;
		scene::ISceneNode* node = root->getSceneNodeFromUID(reference + 1);
		if (!node)
			continue;
		for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
			if ((*it)->getType() == forceNodeType())
				if (particle_system::CForceSceneNode* force = dynamic_cast<particle_system::CForceSceneNode*>(*it))
					force->bind(this);
	}
}

void CParticleSystemSceneNode::OnAnimate(u32 timeMs)
{
	CSceneNode::OnAnimate(timeMs);
	LastTime = timeMs;
	if (System)
		System->update(static_cast<f32>(timeMs) / 1000.f);
}

void CParticleSystemSceneNode::OnRegisterSceneNode()
{
	// without a material there is nothing to draw the quads with
	if (!isVisible() || !SceneManager || !getParticleCount() || !getMaterialCount())
		return;
	SceneManager->registerNodeForRendering(
		this, getMaterial(0), nullptr, scene::ESNRP_TRANSPARENT, nullptr, scene::RENDERING_LAYER_OF_NODE);
}

video::SMaterial* CParticleSystemSceneNode::getMaterial(u32 i)
{
	return i < Materials.size() ? &Materials[i]->getRefreshedMaterial() : nullptr;
}

void CParticleSystemSceneNode::render(void*)
{
	video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
	video::SMaterial* material = getMaterial(0);
	if (!driver || !System || !material)
		return;
	if (ViewMatrix)
	{
		const scene::ICameraSceneNode* camera = SceneManager->getActiveCamera();
		if (camera)
		{
			*ViewMatrix = camera->getViewFrustum()->Matrices[scene::SViewFrustum::ETS_VIEW];
			ViewMatrix->setKnownIdentity(false);
			driver->Orientation3DViewTransform(ViewMatrix->pointer(), driver->getOrientation3D());
		}
		else
			ViewMatrix->makeIdentity();
	}
	driver->setTransform(video::ETS_WORLD, core::CMatrix4<f32>());
	const ps::PRenderData* data = static_cast<const ps::PRenderData*>(System->getRenderData(0));
	if (TextureAnimation)
		material->getTextureMatrixForWrite(0).makeIdentity();
	driver->setMaterial(*material);
	if (!data || !data->ParticleCount)
		return;
	driver->drawVertexPrimitiveList(&data->Vertices, data->Indices.const_pointer(), 0,
		data->VerticesPerParticle * data->ParticleCount, data->Indices.size() / 3, video::EVT_COMPONENT_ARRAYS,
		scene::EPT_TRIANGLES, video::EIT_16BIT, nullptr);
}

} // namespace collada
} // namespace ruv
