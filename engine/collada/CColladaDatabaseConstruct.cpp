// The construct operations of the asset database: records become engine
// objects through the handle's factory and are wired into the scene root.
#include "engine/collada/CColladaDatabase.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaFactory.h"
#include "engine/collada/CColladaMesh.h"
#include "engine/collada/CColladaMeshSceneNode.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CForceSceneNode.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/core/ruvMemory.h"
#include "engine/os/os.h"

namespace ruv
{
namespace collada
{

namespace
{

// The id of a URL: the text after its first character.
const c8* urlID(const c8* url) { return url && *url ? url + 1 : nullptr; }

// Holds the cache's automatic unloading off for a build.
class AutoUnloadSuspended
{
public:
	AutoUnloadSuspended() : Cache(CResFileManager::s_Inst), Old(Cache && Cache->getAutoUnload())
	{
		if (Cache)
			Cache->setAutoUnload(false);
	}
	~AutoUnloadSuspended()
	{
		if (Cache)
			Cache->setAutoUnload(Old);
	}

private:
	CResFileManager* Cache;
	bool Old;
};

void adopt(scene::ISceneNode* parent, scene::ISceneNode* child)
{
	if (!child)
		return;
	if (parent)
		parent->addChild(child);
	child->drop();
}

} // namespace

scene::ISceneNode* CColladaDatabase::constructScene() const
{
	const SCollada* r = getRoot();
	if (!r || !Factory)
		return nullptr;
	IRootSceneNode* root = Factory->createScene(*this);
	if (!root)
		return nullptr;
	scene::ISceneNode* node = root->getSceneNode();
	const CResImage& img = image();
	for (u32 i = 0; i < r->Scene.Count; ++i)
	{
		const SInstanceEntry* e = img.at<SInstanceEntry>(r->Scene, i);
		if (!e || e->InstanceType != SInstanceEntry::VISUAL_SCENE)
			continue;
		const SInstance* in = img.ref<SInstance>(e->Instance);
		SVisualScene* vs = in ? getVisualScene(urlID(img.text(in->URL))) : nullptr;
		if (vs)
			adopt(node, constructVisualScene(vs, root));
	}
	if (CRootSceneNode* r2 = dynamic_cast<CRootSceneNode*>(root))
		r2->onPostLoad();
	return node;
}

scene::ISceneNode* CColladaDatabase::constructScene(bool withAnimator) const
{
	scene::ISceneNode* node = constructScene();
	if (node && withAnimator)
		if (CSceneNodeAnimator* a = constructAnimator())
		{
			node->addAnimator(a);
			a->drop();
		}
	return node;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(SVisualScene* vs, IRootSceneNode* root) const
{
	if (!vs || !Factory)
		return nullptr;
	scene::ISceneNode* group = Factory->createNode(*this, nullptr);
	if (!group)
		return nullptr;
	const CResImage& img = image();
	if (const c8* name = img.text(vs->Name))
		group->setName(name);
	SNode* nodes = img.array<SNode>(vs->Nodes, vs->NodeCount);
	for (u32 i = 0; nodes && i < vs->NodeCount; ++i)
		adopt(group, constructNode(&nodes[i], root));
	return group;
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(s32 index, IRootSceneNode* root) const
{
	return constructVisualScene(getVisualScene(index), root);
}

scene::ISceneNode* CColladaDatabase::constructVisualScene(const c8* id, IRootSceneNode* root) const
{
	return constructVisualScene(getVisualScene(id), root);
}

void CColladaDatabase::bindMaterials(IColladaMesh* mesh, SInstanceGeometry* instance, bool fileBindings) const
{
	const CResImage& img = image();
	SBinding* bindings = img.array<SBinding>(instance->Bindings, instance->BindingCount);
	// bindings beyond the mesh's buffers have no buffer to go to
	for (u32 k = 0; bindings && k < instance->BindingCount && k < mesh->Materials.size(); ++k)
	{
		const SBinding& b = bindings[k];
		const c8* file = fileBindings ? img.text(b.FileName) : nullptr;
		if (file)
		{
			CResFileManager* cache = CResFileManager::s_Inst;
			AutoUnloadSuspended suspended;
			const CColladaDatabase other(cache ? cache->get(ResFile, file, true) : nullptr, Factory);
			SMaterial* material = other.getMaterial(urlID(img.text(b.URL)));
			// the mesh keeps the other file loaded while it uses its material
			if (material)
				mesh->keepDatabase(other);
			mesh->Materials[k] = material;
		}
		else
			mesh->Materials[k] = getMaterial(static_cast<s32>(b.Index));
	}
}

scene::ISceneNode* CColladaDatabase::constructNode(SNode* record, IRootSceneNode* root) const
{
	if (!record || !Factory)
		return nullptr;
	const CResImage& img = image();
	SInstanceEntry* instances = img.array<SInstanceEntry>(record->Instances, record->InstanceCount);
	const u32 instanceCount = instances ? record->InstanceCount : 0;
	scene::ISceneNode* own = nullptr;
	const bool optimised = OptimizeSceneNodes && instanceCount == 1;
	if (!optimised)
		own = record->Billboard ? Factory->createBillboard(*this, record) : Factory->createNode(*this, record);
	void* userProperty = img.ref<u8>(record->UserProperty);

	for (u32 i = 0; i < instanceCount; ++i)
	{
		const SInstanceEntry& e = instances[i];
		scene::ISceneNode* n = nullptr;
		switch (e.InstanceType)
		{
		case SInstanceEntry::CAMERA:
		{
			const SInstance* in = img.ref<SInstance>(e.Instance);
			n = in ? constructCamera(urlID(img.text(in->URL)), root) : nullptr;
			break;
		}
		case SInstanceEntry::LIGHT:
		{
			const SInstance* in = img.ref<SInstance>(e.Instance);
			n = in ? constructLight(urlID(img.text(in->URL)), root) : nullptr;
			break;
		}
		case SInstanceEntry::CONTROLLER:
		{
			SInstanceController* in = img.ref<SInstanceController>(e.Instance);
			IColladaMesh* mesh = in ? constructControllerInstance(in, root) : nullptr;
			if (!mesh)
				break;
			const u32 kind = mesh->getType();
			n = kind == 2 || kind == 3 ? Factory->createSkinNode(*this, mesh, root, userProperty)
						   : Factory->createMeshNode(*this, mesh, root, userProperty);
			mesh->drop();
			if (n)
			{
				n->setRenderingLayer(in->RenderingLayer);
				if (CColladaMeshSceneNode* mn = dynamic_cast<CColladaMeshSceneNode*>(n))
					mn->prepareMaterial();
				n->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
			}
			break;
		}
		case SInstanceEntry::GEOMETRY:
		{
			SInstanceGeometry* in = img.ref<SInstanceGeometry>(e.Instance);
			IColladaMesh* mesh = in ? constructGeometry(in, root) : nullptr;
			if (!mesh)
				break;
			n = Factory->createMeshNode(*this, mesh, root, userProperty);
			mesh->drop();
			if (n)
			{
				n->setRenderingLayer(in->RenderingLayer);
				if (CColladaMeshSceneNode* mn = dynamic_cast<CColladaMeshSceneNode*>(n))
					mn->prepareMaterial();
			}
			break;
		}
		case SInstanceEntry::EMITTER:
		{
			SInstanceEmitter* in = img.ref<SInstanceEmitter>(e.Instance);
			n = in ? constructEmitter(in, root) : nullptr;
			if (n)
			{
				n->setRenderingLayer(in->RenderingLayer);
				if (CParticleSystemSceneNode* p = dynamic_cast<CParticleSystemSceneNode*>(n))
					p->prepareMaterial();
			}
			break;
		}
		case SInstanceEntry::FORCE:
			n = constructForce(img.ref<SInstanceForce>(e.Instance), root);
			break;
		case SInstanceEntry::MODULAR_SKIN:
		{
			SInstanceModularSkin* in = img.ref<SInstanceModularSkin>(e.Instance);
			IColladaMesh* mesh = in ? constructModularSkin(in, root) : nullptr;
			if (!mesh)
				break;
			n = Factory->createModularSkinNode(*this, mesh, root, userProperty);
			mesh->drop();
			if (n)
			{
				n->setRenderingLayer(in->RenderingLayer);
				if (CColladaMeshSceneNode* mn = dynamic_cast<CColladaMeshSceneNode*>(n))
					mn->prepareMaterial();
				n->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
			}
			break;
		}
		default:
			break;
		}
		if (!n)
			continue;
		if (own)
			adopt(own, n);
		else
			own = n;
	}
	// the single instance yielded nothing: a plain node carries the record
	if (!own)
		own = record->Billboard ? Factory->createBillboard(*this, record) : Factory->createNode(*this, record);
	if (!own)
		return nullptr;

	if (const c8* name = img.text(record->Name))
		own->setName(name);
	own->setPosition(core::vector3df(record->Translation[0], record->Translation[1], record->Translation[2]));
	own->setRotation(core::quaternion(record->Rotation[0], record->Rotation[1], record->Rotation[2], record->Rotation[3]));
	own->setScale(core::vector3df(record->Scale[0], record->Scale[1], record->Scale[2]));

	SNode* children = img.array<SNode>(record->Children, record->ChildCount);
	for (u32 i = 0; children && i < record->ChildCount; ++i)
		adopt(own, constructNode(&children[i], root));
	return own;
}

scene::ISceneNode* CColladaDatabase::constructNode(SNode* record) const
{
	if (!record || !Factory)
		return nullptr;
	IRootSceneNode* root = Factory->createScene(*this);
	if (!root)
		return nullptr;
	scene::ISceneNode* node = root->getSceneNode();
	adopt(node, constructNode(record, root));
	if (CRootSceneNode* r = dynamic_cast<CRootSceneNode*>(root))
		r->onPostLoad();
	return node;
}

scene::ISceneNode* CColladaDatabase::constructNode(const c8* id) const { return constructNode(getNode(id)); }

IColladaMesh* CColladaDatabase::constructGeometry(SGeometry* geometry, IRootSceneNode*) const
{
	// geometries with a non-zero word are never built
	return geometry && !geometry->Skip && Factory ? Factory->createGeometry(*this, geometry) : nullptr;
}

IColladaMesh* CColladaDatabase::constructGeometry(s32 index, IRootSceneNode* root) const
{
	return constructGeometry(getGeometry(index), root);
}

IColladaMesh* CColladaDatabase::constructGeometry(const c8* id, IRootSceneNode* root) const
{
	return constructGeometry(getGeometry(id), root);
}

IColladaMesh* CColladaDatabase::constructGeometry(const c8* fileName, const c8* id, IRootSceneNode*) const
{
	CResFileManager* cache = CResFileManager::s_Inst;
	CResFile* file = cache ? cache->get(ResFile, fileName, true) : nullptr;
	if (!file)
	{
		os::Printer::log("File not found", fileName ? fileName : "", ELL_ERROR);
		return nullptr;
	}
	IColladaMesh* mesh = nullptr;
	{
		AutoUnloadSuspended suspended;
		const CColladaDatabase other(file, &DefaultFactory);
		SGeometry* geometry = other.getGeometry(id);
		if (geometry && !geometry->Skip)
			mesh = DefaultFactory.createGeometry(other, geometry);
	}
	if (!mesh)
	{
		os::Printer::log("Geometry not found", fileName ? fileName : "", ELL_ERROR);
		os::Printer::log(id ? id : "", ELL_ERROR);
	}
	return mesh;
}

IColladaMesh* CColladaDatabase::constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const
{
	if (!instance)
		return nullptr;
	const CResImage& img = image();
	const c8* id = urlID(img.text(instance->URL));
	const c8* file = img.text(instance->FileName);
	IColladaMesh* mesh = file ? constructGeometry(file, id, root) : constructGeometry(getGeometry(id), root);
	if (mesh)
		bindMaterials(mesh, instance, true);
	return mesh;
}

IColladaMesh* CColladaDatabase::constructController(SController* controller, IRootSceneNode* root) const
{
	if (!controller)
		return nullptr;
	if (controller->ControllerType == SController::SKIN)
		return constructSkin(controller, root);
	if (controller->ControllerType == SController::MORPH)
		return constructMorph(controller, root);
	return nullptr;
}

IColladaMesh* CColladaDatabase::constructController(s32 index, IRootSceneNode* root) const
{
	return constructController(getController(index), root);
}

IColladaMesh* CColladaDatabase::constructController(const c8* id, IRootSceneNode* root) const
{
	return constructController(getController(id), root);
}

IColladaMesh* CColladaDatabase::constructControllerInstance(SInstanceController* instance, IRootSceneNode* root) const
{
	if (!instance)
		return nullptr;
	IColladaMesh* mesh = constructController(getController(urlID(image().text(instance->URL))), root);
	if (mesh)
		bindMaterials(mesh, instance, false);
	return mesh;
}

IColladaMesh* CColladaDatabase::constructSkin(SController* controller, IRootSceneNode* root) const
{
	if (!controller || !Factory)
		return nullptr;
	IColladaMesh* mesh = Factory->createSkin(*this, controller, 0, root);
	if (root && mesh)
		root->addSkinnedMesh(dynamic_cast<CColladaSkinnedMesh*>(mesh));
	return mesh;
}

IColladaMesh* CColladaDatabase::constructMorph(SController* controller, IRootSceneNode* root) const
{
	if (!controller || !Factory)
		return nullptr;
	IColladaMesh* mesh = Factory->createMorph(*this, controller);
	if (root && mesh)
		if (CColladaMorphingMesh* morph = dynamic_cast<CColladaMorphingMesh*>(mesh))
			root->addMorphingMesh(morph);
	return mesh;
}

IColladaMesh* CColladaDatabase::constructModularSkin(SInstanceModularSkin* instance, IRootSceneNode* root) const
{
	return instance && Factory ? Factory->createModularSkin(*this, instance, root) : nullptr;
}

CMaterial* CColladaDatabase::constructMaterial(SMaterial* material, IRootSceneNode* root) const
{
	return material && Factory ? Factory->createMaterial(*this, material, root) : nullptr;
}

CMaterial* CColladaDatabase::constructMaterial(s32 index, IRootSceneNode* root) const
{
	return constructMaterial(getMaterial(index), root);
}

CMaterial* CColladaDatabase::constructMaterial(const c8* id, IRootSceneNode* root) const
{
	return constructMaterial(getMaterial(id), root);
}

CImage* CColladaDatabase::constructImage(SImage* image, IRootSceneNode*) const
{
	if (!image)
		return nullptr;
	video::ITexture* texture = nullptr;
	if (!image->Sequence)
		texture = getTexture(image->Texture);
	else if (const SImageSequence* seq = this->image().ref<SImageSequence>(image->Texture))
	{
		const SSource* sources = this->image().array<SSource>(seq->Animation.Sources, seq->Animation.SourceCount);
		const u32* frames = sources && seq->Animation.SourceCount >= 2
			? this->image().array<u32>(sources[1].Values, sources[1].Count)
			: nullptr;
		if (frames)
			texture = getTexture(frames[0]);
	}
	return new (EMH_DEFAULT) CImage(*this, image, texture);
}

CImage* CColladaDatabase::constructImage(s32 index, IRootSceneNode* root) const
{
	return constructImage(getImage(index), root);
}

CImage* CColladaDatabase::constructImage(const c8* id, IRootSceneNode* root) const
{
	return constructImage(getImage(id), root);
}

scene::ISceneNode* CColladaDatabase::constructCamera(SCamera* camera, IRootSceneNode* root) const
{
	if (!camera || !Factory)
		return nullptr;
	scene::ISceneNode* node = Factory->createCameraNode(*this, camera);
	if (root && node)
		if (CCameraSceneNode* c = dynamic_cast<CCameraSceneNode*>(node))
			root->addCamera(c);
	return node;
}

scene::ISceneNode* CColladaDatabase::constructCamera(s32 index, IRootSceneNode* root) const
{
	return constructCamera(getCamera(index), root);
}

scene::ISceneNode* CColladaDatabase::constructCamera(const c8* id, IRootSceneNode* root) const
{
	return constructCamera(getCamera(id), root);
}

scene::ISceneNode* CColladaDatabase::constructCamera(SInstanceCamera*, IRootSceneNode*) const { return nullptr; }

scene::ISceneNode* CColladaDatabase::constructLight(SLight* light, IRootSceneNode* root) const
{
	if (!light || !Factory)
		return nullptr;
	scene::ISceneNode* node = Factory->createLight(*this, light);
	if (root && node)
		if (CLightSceneNode* l = dynamic_cast<CLightSceneNode*>(node))
			root->addLight(l);
	return node;
}

scene::ISceneNode* CColladaDatabase::constructLight(s32 index, IRootSceneNode* root) const
{
	return constructLight(getLight(index), root);
}

scene::ISceneNode* CColladaDatabase::constructLight(const c8* id, IRootSceneNode* root) const
{
	return constructLight(getLight(id), root);
}

scene::ISceneNode* CColladaDatabase::constructEmitter(SEmitter* emitter, Ref names, IRootSceneNode* root) const
{
	return emitter && Factory ? Factory->createParticleSystem(*this, emitter, names, root) : nullptr;
}

scene::ISceneNode* CColladaDatabase::constructEmitter(s32 index, Ref names, IRootSceneNode* root) const
{
	return constructEmitter(getEmitter(index), names, root);
}

scene::ISceneNode* CColladaDatabase::constructEmitter(const c8* id, Ref names, IRootSceneNode* root) const
{
	return constructEmitter(getEmitter(id), names, root);
}

scene::ISceneNode* CColladaDatabase::constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const
{
	if (!instance)
		return nullptr;
	const CResImage& img = image();
	scene::ISceneNode* node = constructEmitter(getEmitter(urlID(img.text(instance->URL))), instance->Names, root);
	CParticleSystemSceneNode* p = dynamic_cast<CParticleSystemSceneNode*>(node);
	SBinding* bindings = img.array<SBinding>(instance->Bindings, instance->BindingCount);
	for (u32 k = 0; p && bindings && k < instance->BindingCount; ++k)
		p->MaterialRecords.push_back(getMaterial(static_cast<s32>(bindings[k].Index)));
	return node;
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SForce* force, IRootSceneNode*) const
{
	if (!force || !Factory)
		return nullptr;
	switch (force->Kind)
	{
	case 0:
		return Factory->createParticleSystemGravityForce(*this, force);
	case 1:
		return Factory->createParticleSystemWindForce(*this, force);
	case 2:
		return Factory->createParticleSystemDeflectorForce(*this, force);
	default:
		return nullptr;
	}
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(s32 index, IRootSceneNode* root) const
{
	return constructForce(getForce(index), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(const c8* id, IRootSceneNode* root) const
{
	return constructForce(getForce(id), root);
}

particle_system::CForceSceneNode* CColladaDatabase::constructForce(SInstanceForce* instance, IRootSceneNode* root) const
{
	return instance ? constructForce(getForce(urlID(image().text(instance->URL))), root) : nullptr;
}

animation_track::CAnimationTrack* CColladaDatabase::constructAnimation(SAnimation* animation) const
{
	using namespace animation_track;
	const SChannel* c = animation ? image().ref<SChannel>(animation->Channel) : nullptr;
	if (!c)
		return nullptr;
	const u32 t = c->ChannelType;
	const SAnimation& a = *animation;
	const CResImage& img = image();
	u32 group, component;
	if (materialColorOf(t, group, component))
		return new (EMH_DEFAULT) CMaterialColor(img, a, group, component);
	if ((t >= 28 && t <= 32) || (t >= 34 && t <= 38) || (t >= 40 && t <= 46))
		return new (EMH_DEFAULT) CFloat(img, a);
	if (t >= 257 && t <= 261)
		return new (EMH_DEFAULT) CTextureTransform(img, a);
	switch (t)
	{
	case 1:
	case 10:
		return new (EMH_DEFAULT) CPosition(img, a);
	case 2:
	case 11:
		return new (EMH_DEFAULT) CPositionX(img, a);
	case 3:
	case 12:
		return new (EMH_DEFAULT) CPositionY(img, a);
	case 4:
	case 13:
		return new (EMH_DEFAULT) CPositionZ(img, a);
	case 5:
		return new (EMH_DEFAULT) CQuaternion(img, a);
	case 9:
		return new (EMH_DEFAULT) CQuaternionAngle(img, a);
	case 14:
		return new (EMH_DEFAULT) CWeight(img, a);
	case 15:
		return new (EMH_DEFAULT) CImageFileList(img, a, ResFile);
	case 16:
		return new (EMH_DEFAULT) CLightColor(img, a);
	case 20:
		return new (EMH_DEFAULT) CVisibility(img, a);
	case 26:
		return new (EMH_DEFAULT) CTransparency(img, a);
	case 33:
	case 39:
		return new (EMH_DEFAULT) CVector3d(img, a);
	default:
		return nullptr;
	}
}

animation_track::CAnimationTrack* CColladaDatabase::constructAnimation(s32 index) const
{
	return constructAnimation(getAnimation(index));
}

animation_track::CAnimationTrack* CColladaDatabase::constructAnimation(const c8* id) const
{
	return constructAnimation(getAnimation(id));
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator() const
{
	SCollada* r = getRoot();
	if (!r || !Factory)
		return nullptr;
	const CResImage& img = image();
	u32 sequences = 0;
	for (u32 i = 0; i < r->Images.Count; ++i)
		if (const SImage* im = img.at<SImage>(r->Images, i))
			sequences += im->Sequence == 1 ? 1 : 0;
	if (!r->Animations.Count && !sequences && !r->TimedEvents)
		return nullptr;
	CSceneNodeAnimator* a = Factory->createAnimator(*this, &r->AnimationClips);
	if (!a)
		return nullptr;
	for (u32 i = 0; i < r->Animations.Count; ++i)
		if (animation_track::CAnimationTrack* t = constructAnimation(img.at<SAnimation>(r->Animations, i)))
		{
			a->addAnimationTrack(t);
			t->drop();
		}
	a->makeEventsManager(*this);
	for (u32 i = 0; i < r->Images.Count; ++i)
	{
		const SImage* im = img.at<SImage>(r->Images, i);
		SImageSequence* seq = im && im->Sequence == 1 ? img.ref<SImageSequence>(im->Texture) : nullptr;
		if (animation_track::CAnimationTrack* t = seq ? constructAnimation(&seq->Animation) : nullptr)
		{
			a->addAnimationTrack(t);
			t->drop();
		}
	}
	return a;
}

// Static load-and-build: the cache keeps the file even when nothing built holds it.
namespace
{

template <class Build> auto loadAndBuild(CResFile* file, CColladaFactory* factory, Build build) -> decltype(build(CColladaDatabase()))
{
	if (!file)
		return nullptr;
	AutoUnloadSuspended suspended;
	const CColladaDatabase db(file, factory);
	return build(db);
}

CResFile* loadFile(const c8* name)
{
	return CResFileManager::s_Inst ? CResFileManager::s_Inst->load(name, false, nullptr) : nullptr;
}

CResFile* loadFile(io::IReadFile* file, bool keepInMemory)
{
	return CResFileManager::s_Inst ? CResFileManager::s_Inst->load(file, false, nullptr, keepInMemory) : nullptr;
}

} // namespace

scene::ISceneNode* CColladaDatabase::constructScene(const c8* name, CColladaFactory* factory)
{
	return constructScene(name, true, factory);
}

scene::ISceneNode* CColladaDatabase::constructScene(const c8* name, bool withAnimator, CColladaFactory* factory)
{
	return loadAndBuild(loadFile(name), factory, [&](const CColladaDatabase& db) { return db.constructScene(withAnimator); });
}

scene::ISceneNode* CColladaDatabase::constructScene(
	io::IReadFile* file, bool withAnimator, bool keepInMemory, CColladaFactory* factory)
{
	return loadAndBuild(
		loadFile(file, keepInMemory), factory, [&](const CColladaDatabase& db) { return db.constructScene(withAnimator); });
}

scene::ISceneNode* CColladaDatabase::constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory)
{
	return constructScene(file, withAnimator, false, factory);
}

scene::ISceneNode* CColladaDatabase::constructNode(
	io::IReadFile* file, const c8* id, bool keepInMemory, CColladaFactory* factory)
{
	return loadAndBuild(loadFile(file, keepInMemory), factory, [&](const CColladaDatabase& db) { return db.constructNode(id); });
}

scene::ISceneNode* CColladaDatabase::constructNode(const c8* name, const c8* id, CColladaFactory* factory)
{
	return loadAndBuild(loadFile(name), factory, [&](const CColladaDatabase& db) { return db.constructNode(id); });
}

scene::ISceneNode* CColladaDatabase::constructNode(io::IReadFile* file, const c8* id, CColladaFactory* factory)
{
	return constructNode(file, id, false, factory);
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory)
{
	return loadAndBuild(loadFile(file, keepInMemory), factory, [](const CColladaDatabase& db) { return db.constructAnimator(); });
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(io::IReadFile* file, CColladaFactory* factory)
{
	return constructAnimator(file, false, factory);
}

CSceneNodeAnimator* CColladaDatabase::constructAnimator(const c8* name, CColladaFactory* factory)
{
	return loadAndBuild(loadFile(name), factory, [](const CColladaDatabase& db) { return db.constructAnimator(); });
}

} // namespace collada
} // namespace ruv
