#include "engine/collada/CRootSceneNode.h"

#include "engine/collada/CCameraSceneNode.h"
#include "engine/collada/CColladaMorphingMesh.h"
#include "engine/collada/CColladaSkinnedMesh.h"
#include "engine/collada/CImage.h"
#include "engine/collada/CLightSceneNode.h"
#include "engine/collada/CMaterial.h"
#include "engine/collada/CParticleSystemSceneNode.h"
#include "engine/collada/CResFile.h"
#include "engine/scene/ISceneManager.h"
#include "engine/xml/IAttributes.h"

namespace ruv
{
namespace collada
{

void CRootLink::set(IRootSceneNode* root)
{
	if (Root == root)
		return;
	if (Root)
	{
		(Prev ? Prev->Next : Root->Links) = Next;
		if (Next)
			Next->Prev = Prev;
		Prev = Next = nullptr;
	}
	Root = root;
	if (Root)
	{
		Next = Root->Links;
		if (Next)
			Next->Prev = this;
		Root->Links = this;
	}
}

IRootSceneNode::~IRootSceneNode()
{
	// objects and particle nodes that outlive the root must not reach back into it
	while (Links)
		Links->set(nullptr);
	for (auto it = ParticleSystems.begin(); it != ParticleSystems.end(); ++it)
		(*it)->clearRoot();
	for (auto it = Materials.begin(); it != Materials.end(); ++it)
		(*it)->drop();
	for (auto it = Images.begin(); it != Images.end(); ++it)
		(*it)->drop();
	Lights.clear();
	Images.clear();
	Materials.clear();
	Cameras.clear();
	MorphingMeshes.clear();
	SkinnedMeshes.clear();
	ParticleSystems.clear();
}

void IRootSceneNode::addSkinnedMesh(CColladaSkinnedMesh* mesh)
{
	SkinnedMeshes.push_back(mesh);
	if (mesh)
		mesh->RootEntry.set(this);
}

void IRootSceneNode::addCamera(CCameraSceneNode* camera)
{
	Cameras.push_back(camera);
	camera->RootEntry.set(this);
}

void IRootSceneNode::addLight(CLightSceneNode* light)
{
	Lights.push_back(light);
	light->RootEntry.set(this);
}

void IRootSceneNode::addMorphingMesh(CColladaMorphingMesh* mesh)
{
	MorphingMeshes.push_back(mesh);
	mesh->RootEntry.set(this);
}

CMaterial* IRootSceneNode::findMaterial(const c8* id) const
{
	for (auto it = Materials.begin(); it != Materials.end(); ++it)
		if (sameText((*it)->UID, id))
			return *it;
	return nullptr;
}

CImage* IRootSceneNode::findImage(const c8* id) const
{
	for (auto it = Images.begin(); it != Images.end(); ++it)
		if (sameText((*it)->UID, id))
			return *it;
	return nullptr;
}

CRootSceneNode::CRootSceneNode(const CColladaDatabase& db)
	: IRootSceneNode(db), CSceneNode(db, nullptr), PostLoaded(false), AlwaysAnimate(1), LastAnimationTime(0),
	  BoundingBox(-1, -1, -1, 1, 1, 1)
{
	setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
}

namespace
{

// A camera that targets its own ancestor holds it: the targets are let go
// before the tree, or the two would keep each other.
void releaseCameraTargets(scene::ISceneNode* node)
{
	if (CCameraSceneNode* camera = dynamic_cast<CCameraSceneNode*>(node))
		camera->setTargetNode(nullptr);
	for (auto it = node->getChildren().begin(); it != node->getChildren().end(); ++it)
		releaseCameraTargets(*it);
}

// The node below root (not root itself) whose unique id is the text.
scene::ISceneNode* findBelow(scene::ISceneNode* root, const c8* uid)
{
	for (auto it = root->getChildren().begin(); it != root->getChildren().end(); ++it)
		if (scene::ISceneNode* found = (*it)->getSceneNodeFromUID(uid))
			return found;
	return nullptr;
}

} // namespace

CRootSceneNode::~CRootSceneNode()
{
	// skins that outlive the tree must not read the joints that go with it
	for (auto it = SkinnedMeshes.begin(); it != SkinnedMeshes.end(); ++it)
		if (*it && (*it)->getAttachNode() == this)
			(*it)->attach(nullptr);
	releaseCameraTargets(this);
	// the nodes go before the shared materials and images they use
	removeAll();
	removeAnimators();
}

void CRootSceneNode::addSkinnedMesh(CColladaSkinnedMesh* mesh)
{
	IRootSceneNode::addSkinnedMesh(mesh);
	if (PostLoaded && mesh)
		mesh->attach(this);
}

const c8* CRootSceneNode::getUID() const
{
	const CResFile* file = IRootSceneNode::Database.getResFile();
	return file ? file->getPath().c_str() : nullptr;
}

scene::ESCENE_NODE_TYPE CRootSceneNode::getType() const
{
	return static_cast<scene::ESCENE_NODE_TYPE>(scene::makeNodeTypeCode('d', 'a', 'e', 'r'));
}

void CRootSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
	CSceneNode::serializeAttributes(out, options);
	// a root without file writes an empty source
	const c8* source = getUID();
	out->addString("Source", source ? source : "");
}

void CRootSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
	CSceneNode::deserializeAttributes(in, options);
}

bool CRootSceneNode::onPostLoad()
{
	updateAbsolutePosition(true);
	computeBoundingBox(BoundingBox);
	for (auto it = SkinnedMeshes.begin(); it != SkinnedMeshes.end(); ++it)
		(*it)->attach(this);
	for (auto it = Cameras.begin(); it != Cameras.end(); ++it)
	{
		CCameraSceneNode* camera = *it;
		const c8* target = camera->getTargetReference();
		if (!target || !*target)
			continue;
		// the root itself is no target: it would be held by its own descendant
		camera->setTargetNode(findBelow(this, target + 1));
	}
	for (auto it = ParticleSystems.begin(); it != ParticleSystems.end(); ++it)
		(*it)->attach(this);
	PostLoaded = true;
	return true;
}

void CRootSceneNode::OnAnimate(u32 timeMs)
{
	if (AlwaysAnimate)
		CSceneNode::OnAnimate(timeMs);
	else
		updateAbsolutePosition(false);
	LastAnimationTime = timeMs;
}

void CRootSceneNode::OnRegisterSceneNode()
{
	if (AlwaysAnimate)
	{
		CSceneNode::OnRegisterSceneNode();
		return;
	}
	// a root without scene manager counts as visible
	if (SceneManager)
	{
		core::aabbox3df box = BoundingBox;
		getAbsoluteTransformation().transformBoxEx(box);
		if (SceneManager->isCulled(box, scene::EAC_FRUSTUM_BOX))
			return;
	}
	CSceneNode::OnAnimate(LastAnimationTime);
	CSceneNode::OnRegisterSceneNode();
}

} // namespace collada
} // namespace ruv
