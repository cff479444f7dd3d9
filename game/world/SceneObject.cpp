#include "game/world/SceneObject.h"

#include "engine/batch/CBatchMesh.h"
#include "engine/collada/CColladaDatabase.h"
#include "engine/collada/CResFileManager.h"
#include "engine/collada/CRootSceneNode.h"
#include "engine/collada/CSceneNodeAnimator.h"
#include "engine/collada/ISceneNodeAnimator.h"
#include "engine/device/VezirariDevice.h"
#include "engine/mesh/IMesh.h"
#include "engine/mesh/IMeshBuffer.h"
#include "engine/os/os.h"
#include "engine/scene/ICameraSceneNode.h"
#include "engine/scene/ILightSceneNode.h"
#include "engine/scene/IMeshSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/SMaterial.h"
#include "game/app/Application.h"
#include "game/graphics/CustomColladaFactory.h"
#include "game/io/CustomReadFile.h"
#include "game/io/FileManager.h"
#include "game/world/LODSelector.h"
#include "game/world/ManualBatchSceneNode.h"

#include <cmath>
#include <cstdint>
#include <cstring>

using namespace ruv;
using scene::ISceneNode;

namespace
{

uintptr_t gameData(const ISceneNode* n) { return reinterpret_cast<uintptr_t>(n->getGameData()); }
void setGameData(ISceneNode* n, uintptr_t v) { n->setGameData(reinterpret_cast<void*>(v)); }
bool isGroup(const ISceneNode* n)
{
	return n->getType() == scene::ESNT_COLLADA_NODE || n->getType() == scene::ESNT_COLLADA_ROOT;
}

scene::IMesh* meshOf(ISceneNode* node)
{
	scene::IMeshSceneNode* m = dynamic_cast<scene::IMeshSceneNode*>(node);
	return m ? m->getMesh() : nullptr;
}

scene::IMeshBuffer* firstBuffer(ISceneNode* node)
{
	scene::IMesh* mesh = meshOf(node);
	return mesh && mesh->getMeshBufferCount() ? mesh->getMeshBuffer(0) : nullptr;
}

//! Whether candidate lies in the subtree of node (node included).
bool inSubtree(const ISceneNode* candidate, const ISceneNode* node)
{
	for (const ISceneNode* n = candidate; n; n = n->getParent())
		if (n == node)
			return true;
	return false;
}

//! The child of the asset root that holds node, never the scene's own root.
ISceneNode* topBelowAssetRoot(ISceneNode* node)
{
	ISceneNode* top = node;
	// a parent outside any asset root would walk off the tree: stop below the scene root
	while (top->getParent() && top->getParent()->getType() != scene::ESNT_COLLADA_ROOT && top->getParent()->getParent())
		top = top->getParent();
	return top;
}

struct PrefixSearch
{
	const char* prefix;
	size_t length;
	ISceneNode* result;
};

} // namespace

float GetAngleDeltaRad(float a, float b)
{
	const float twoPi = 6.2831855f;
	const float pi = 3.1415927f;
	for (float* v : {&a, &b})
	{
		if (*v < 0)
			*v += (float)(int)(1 - *v / twoPi) * twoPi;
		else if (*v > twoPi)
			*v -= (float)(int)(*v / twoPi) * twoPi;
	}
	if (a > b)
	{
		if (a - b > pi)
			b += twoPi;
	}
	else if (b - a > pi)
		a += twoPi;
	return b - a;
}

scene::ISceneManager* SceneObject::GetSceneManager()
{
	if (Application::s_instance && Application::s_instance->GetDevice())
		return Application::s_instance->GetDevice()->getSceneManager();
	return nullptr;
}

collada::CResFile* SceneObject::LoadSharedResFile(int id)
{
	collada::CResFileManager* cache = collada::CResFileManager::s_Inst;
	FileManager* files = FileManager::s_mgr;
	if (!cache || !files)
		return nullptr;
	const char* path = files->_GetDvdName(id);
	if (!path)
		return nullptr;
	if (collada::CResFile* file = cache->get(path, false))
		return file;
	CustomReadFile reader(id);
	if (!reader.isOpen())
		return nullptr;
	return cache->load(&reader, false, nullptr, false);
}

SceneObject::SceneObject(int id)
	: textureQuadrant(0), resourceId(id), batchNode(nullptr), driver(nullptr), root(nullptr), singleMeshNode(nullptr),
	  segmentGroup(nullptr), currentAnimation(-1), backgroundAnimation(-1), animationTime(0), backgroundAnimationTime(0),
	  loop(true), motionNode(nullptr), motionNeedsResync(false), rotationMotion(false), yawOffset(0),
	  motionRestPosition(0, 0, 0), lastMotionPosition(0, 0, 0), lastYaw(0), motionDelta(0, 0, 0), yawDelta(0),
	  animationSet(nullptr), fileAnimator(nullptr), backgroundTreeSelector(nullptr), transitionTimeLeft(-1),
	  transitionTime(-1), backgroundTransitionTimeLeft(-1), backgroundTransitionTime(-1), motionFilterEnabled(false),
	  forceInterpolation(false), transitionBlendingMaxDistanceSQ(-1), lodSelector(nullptr)
{
	collada::CResFile* file = LoadSharedResFile(id);
	if (file)
	{
		collada::CColladaDatabase db(file, &CustomColladaFactory::factory);
		root = db.constructScene();
		if (root)
		{
			OptimizeHierarchy(root);
			CallRecursively(_CallDisableAutomaticCulling, nullptr, root);
			CallRecursively(_CallDisableEmissiveColor, nullptr, root);
			ComputeBoundingBox(root);
			core::array<ISceneNode*> meshes;
			root->getSceneNodesFromType(scene::ESNT_COLLADA_MESH, meshes);
			if (meshes.size() == 1)
				singleMeshNode = meshes[0];
			fileAnimator = db.constructAnimator();
			if (fileAnimator && fileAnimator->getLength() < 1)
			{
				fileAnimator->drop();
				fileAnimator = nullptr;
			}
			if (fileAnimator)
			{
				fileAnimator->setTimelineCtrl(nullptr);
				fileAnimator->onBind(root);
			}
			return;
		}
	}
	// a resource that cannot be built still gets a root, so that no caller meets null
	const char* name = FileManager::s_mgr ? FileManager::s_mgr->_GetName(id) : nullptr;
	os::Printer::log("Model could not be loaded; it stays empty", name ? name : "", ELL_ERROR);
	collada::CRootSceneNode* empty = new (EMH_DEFAULT) collada::CRootSceneNode(collada::CColladaDatabase());
	root = empty;
}

SceneObject::~SceneObject()
{
	delete backgroundTreeSelector;
	delete lodSelector;
	if (fileAnimator)
	{
		fileAnimator->onUnbindAll();
		fileAnimator->drop();
	}
	if (root)
	{
		root->remove();
		root->drop();
	}
}

core::aabbox3df SceneObject::GetBoundingBox() const
{
	if (lodSelector && lodSelector->GetCurrentLevel() >= 0 && lodSelector->GetCurrentMeshNode())
		return lodSelector->GetCurrentMeshNode()->getTransformedBoundingBox();
	if (singleMeshNode)
		return singleMeshNode->getTransformedBoundingBox();
	return root->getTransformedBoundingBox();
}

bool SceneObject::ComputeBoundingBox(ISceneNode* node)
{
	if (!node)
		return false;
	node->updateAbsolutePosition(false);
	if (!isGroup(node))
		return true;
	core::aabbox3df& box = const_cast<core::aabbox3df&>(node->getBoundingBox());
	box = core::aabbox3df(-1, -1, -1, 1, 1, 1);
	core::matrix4 inverse;
	const core::matrix4& absolute = node->getAbsoluteTransformation();
	if (!absolute.getKnownIdentity() && !absolute.getInverse(inverse))
		inverse = core::matrix4();
	bool first = true;
	const core::list<ISceneNode*>& children = node->getChildren();
	for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
	{
		ISceneNode* c = *it;
		if (ComputeBoundingBox(c))
		{
			core::aabbox3df b = c->getTransformedBoundingBox();
			inverse.transformVect(b.minCorner);
			inverse.transformVect(b.maxCorner);
			b.repair();
			if (first)
				box = b;
			else
				box.addInternalBox(b);
		}
		else if (first)
			box.reset(c->getPosition());
		else
			box.addInternalPoint(c->getPosition());
		first = false;
	}
	node->SetNodeFlags(node->getNodeFlags() | scene::ESNF_BOX_STALE);
	return !children.empty();
}

int SceneObject::OptimizeHierarchy(ISceneNode* node)
{
	if (!node)
		return 0;
	int removed = 0;
	{
		core::array<ISceneNode*> copy;
		const core::list<ISceneNode*>& children = node->getChildren();
		for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		{
			(*it)->grab();
			copy.push_back(*it);
		}
		for (u32 i = 0; i < copy.size(); ++i)
		{
			removed += OptimizeHierarchy(copy[i]);
			copy[i]->drop();
		}
	}
	ISceneNode* parent = node->getParent();
	if (!parent)
		return removed;
	const scene::ESCENE_NODE_TYPE type = node->getType();
	if (type == scene::ESNT_COLLADA_NODE)
	{
		const char* name = node->getName();
		if (name && *name)
		{
			if (node->getChildren().empty() &&
				(std::strstr(name, "_PIVOT") || std::strstr(name, "Nub") || std::strstr(name, "Toe0") ||
					std::strncmp(name, "Bone_", 5) == 0))
			{
				node->remove();
				return removed + 1;
			}
			return removed;
		}
		const core::matrix4 m = node->getRelativeTransformation();
		core::array<ISceneNode*> copy;
		const core::list<ISceneNode*>& children = node->getChildren();
		for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
			copy.push_back(*it);
		for (u32 i = 0; i < copy.size(); ++i)
		{
			ISceneNode* c = copy[i];
			if (!m.getKnownIdentity())
			{
				const core::matrix4 cm = c->getRelativeTransformation();
				if (cm.getKnownIdentity())
					c->setRelativeTransformation(m);
				else
				{
					core::matrix4 r(core::matrix4::CONSTRUCT_NOTHING);
					for (int a = 0; a < 4; ++a)
						for (int b = 0; b < 4; ++b)
						{
							f32 s = 0;
							for (int k = 0; k < 4; ++k)
								s += m[4 * a + k] * cm[4 * k + b];
							r[4 * a + b] = s;
						}
					c->setRelativeTransformation(r);
				}
			}
			parent->addChild(c);
		}
		node->remove();
		return removed + 1;
	}
	if (type == scene::ESNT_COLLADA_MESH)
	{
		const char* uid = node->getUID();
		if (uid && std::strncmp(uid, "Box", 3) == 0)
		{
			node->remove();
			return removed + 1;
		}
		return removed;
	}
	if (type == scene::ESNT_LIGHT)
	{
		scene::ILightSceneNode* light = dynamic_cast<scene::ILightSceneNode*>(node);
		if (light && light->getLightData().Type == video::ELT_AMBIENT)
		{
			node->remove();
			return removed + 1;
		}
	}
	return removed;
}

int SceneObject::FindContent(ISceneNode* node)
{
	if (!node)
		return CONTENT_EMPTY;
	const uintptr_t g = gameData(node);
	if (g & CONTENT_MASK)
		return (int)(g & CONTENT_MASK);
	int result;
	if (isGroup(node))
	{
		result = CONTENT_EMPTY;
		const core::list<ISceneNode*>& children = node->getChildren();
		for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		{
			const int c = FindContent(*it);
			if (c == CONTENT_DRAWABLE)
			{
				result = CONTENT_DRAWABLE;
				break;
			}
			if (c != CONTENT_EMPTY)
				result = c;
		}
	}
	else if (node->getType() == scene::ESNT_LIGHT)
		result = CONTENT_LIGHTS;
	else
		result = CONTENT_DRAWABLE;
	setGameData(node, (g & ~(uintptr_t)CONTENT_MASK) | (uintptr_t)result);
	return result;
}

// --- level of detail

void SceneObject::InitLOD(float* distances, int count)
{
	delete lodSelector;
	lodSelector = nullptr;
	if (count > 0 && LODSelector::HasLOD(root))
		lodSelector = new LODSelector(root, distances, count);
	if (!batchNode || !lodSelector || !driver)
		return;
	// a model of which no segment was captured has nothing to bind to
	if (!segmentGroup || segmentGroup->ids.size() == 0)
		return;
	const BatchSegmentId& id = segmentGroup->ids[0];
	for (int i = 0; i < lodSelector->GetNumLevels(); ++i)
	{
		scene::IMeshBuffer* b = firstBuffer(lodSelector->GetMeshForLevel(i));
		if (!b || b->Binding)
			continue;
		video::IDriverBinding* binding = driver->createBinding();
		video::IBatchBinding* batch = binding ? binding->getBatchBinding() : nullptr;
		if (!batch)
		{
			delete binding;
			continue;
		}
		batch->BatchList = batchNode->getBatchMesh();
		batch->BatchId = id.batch;
		batch->SegmentId = id.segment;
		b->Binding = binding;
	}
}

void SceneObject::InitLOD()
{
	delete lodSelector;
	lodSelector = LODSelector::HasLOD(root) ? new LODSelector(root, nullptr, 0) : nullptr;
}

float SceneObject::GetFrontDistanceSQFromCamera() const
{
	scene::ISceneManager* smgr = root->getSceneManager() ? root->getSceneManager() : GetSceneManager();
	scene::ICameraSceneNode* camera = smgr ? smgr->getActiveCamera() : nullptr;
	if (!camera || !root->isVisible())
		return -1;
	const core::vector3df c = camera->getAbsolutePosition();
	const core::vector3df d = root->getAbsolutePosition() - c;
	if ((camera->getTarget() - c).dotProduct(d) < 0)
		return -1;
	return d.getLengthSQ() * (1 - (1 - camera->getFOV()) * 1.2f);
}

void SceneObject::UpdateLOD()
{
	if (!lodSelector || !root->isVisible())
		return;
	const int previous = lodSelector->GetCurrentLevel();
	const float d = GetFrontDistanceSQFromCamera();
	if (d >= 0)
		lodSelector->SelectLevelByDistanceSQ(d);
	else
		lodSelector->SelectLevel(0);
	const int now = lodSelector->GetCurrentLevel();
	if (!batchNode || now == previous || !segmentGroup || segmentGroup->ids.size() == 0)
		return;
	scene::CBatchMesh<scene::SNodeSegment>* mesh =
		dynamic_cast<scene::CBatchMesh<scene::SNodeSegment>*>(batchNode->getBatchMesh());
	scene::IMeshBuffer* b = firstBuffer(lodSelector->GetCurrentMeshNode());
	// a level without buffers has nothing to write into the segment
	if (!mesh || !b)
		return;
	const BatchSegmentId& id = segmentGroup->ids[0];
	if (id.batch >= mesh->getBatchCount() || id.segment >= mesh->getSegmentCount(id.batch))
		return;
	mesh->updateSegmentContent(id.batch, id.segment, b, 0xFFFFFFFCu, true, true);
	if (scene::SNodeSegment* s = static_cast<scene::SNodeSegment*>(mesh->getSegmentData(id.batch, id.segment)))
	{
		s->SourceBuffer = b;
		s->SegmentBox = &b->getBoundingBox();
	}
	batchNode->invalidateVisibleIndexCache(id.batch);
}

void SceneObject::SelectBiggestLOD()
{
	if (!lodSelector)
		return;
	int best = -1;
	u32 most = 0;
	for (int i = 0; i < lodSelector->GetNumLevels(); ++i)
	{
		u32 sum = 0;
		if (scene::IMesh* mesh = meshOf(lodSelector->GetMeshForLevel(i)))
			for (u32 k = 0; k < mesh->getMeshBufferCount(); ++k)
				if (scene::IMeshBuffer* b = mesh->getMeshBuffer(k))
					sum += b->getVertexCount();
		if (sum > most)
		{
			most = sum;
			best = i;
		}
	}
	lodSelector->SelectLevel(best);
}

void SceneObject::ResetLOD()
{
	if (lodSelector)
		lodSelector->SelectLevel(-1);
}

void SceneObject::InitBatch(ManualBatchSceneNode* batch, scene::ISceneManager* manager)
{
	batchNode = batch;
	driver = manager ? manager->getVideoDriver() : nullptr;
}

const BatchSegmentGroup* SceneObject::InitSegmentGroup()
{
	segmentGroup = batchNode ? batchNode->GetSegmentGroup(root) : nullptr;
	return segmentGroup;
}

void SceneObject::UpdateTex(int quadrant)
{
	if (quadrant == textureQuadrant)
		return;
	const float du = 0.5f * (quadrant & 1) - 0.5f * (textureQuadrant & 1);
	const float dv = 0.5f * ((quadrant >> 1) & 1) - 0.5f * ((textureQuadrant >> 1) & 1);
	core::array<ISceneNode*> nodes;
	if (lodSelector)
		for (int i = 0; i < lodSelector->GetNumLevels(); ++i)
			nodes.push_back(lodSelector->GetMeshForLevel(i));
	else
		nodes.push_back(singleMeshNode);
	for (u32 i = 0; i < nodes.size(); ++i)
	{
		scene::IMeshBuffer* b = firstBuffer(nodes[i]);
		// only quantised coordinates carry an offset to move
		if (!b || b->getVertexType() != video::EVT_COMPONENT_ARRAYS)
			continue;
		video::S3DVertexComponentArrays* v = static_cast<video::S3DVertexComponentArrays*>(b->getVertices());
		if (!v || !v->TexCoord[0].Data || v->TexCoord[0].Type == video::ECT_FLOAT)
			continue;
		v->TexCoord[0].Offset[0] += du;
		v->TexCoord[0].Offset[1] += dv;
	}
	textureQuadrant = quadrant;
}

// --- motion

void SceneObject::InitMotion(const char* nodeName, bool rotation, float offset)
{
	if (motionNode)
		return;
	motionNode = nodeName ? root->getSceneNodeFromName(nodeName) : nullptr;
	rotationMotion = rotation;
	yawOffset = offset;
	if (motionNode)
	{
		motionRestPosition = motionNode->getPosition();
		motionRestRotation = motionNode->getRotation();
		UpdateMotion(false);
		treeSelector.CompileFilter(nodeName);
	}
	ComputeBoundingBox(root);
}

void SceneObject::UpdateMotion(bool accumulate)
{
	if (!motionNode)
		return;
	const core::vector3df p = motionNode->getPosition();
	const core::quaternion q = motionNode->getRotation();
	const double x = q.X, y = q.Y, z = q.Z, w = q.W;
	const float yaw = (float)(std::atan2(2 * (x * z + y * w), 1 - 2 * (y * y + z * z)) - yawOffset);
	if (accumulate)
	{
		motionDelta = p - lastMotionPosition;
		if (rotationMotion)
		{
			const double a = (double)(lastYaw * -57.2957763671875f) * 0.017453292519943295;
			const double dx = motionDelta.X, dz = motionDelta.Z;
			motionDelta.X = (float)(dx * std::cos(a) - dz * std::sin(a));
			motionDelta.Z = (float)(dz * std::cos(a) + dx * std::sin(a));
			yawDelta = GetAngleDeltaRad(lastYaw, yaw);
		}
	}
	lastMotionPosition = p;
	lastMotionRotation = q;
	lastYaw = yaw;
	motionNode->setPosition(core::vector3df(0, 0, 0));
	if (rotationMotion)
	{
		core::quaternion r(0, std::sin(-yaw / 2), 0, std::cos(-yaw / 2));
		r.normalize();
		motionNode->setRotation(r * q);
	}
}

void SceneObject::ResetMotion()
{
	if (treeSelector.HasTree(0))
		treeSelector.EnableFilter(true);
	Animate();
	if (treeSelector.HasTree(0))
		treeSelector.EnableFilter(motionFilterEnabled);
	UpdateMotion(false);
}

// --- node utilities

void SceneObject::CallRecursively(bool (*fn)(ISceneNode*, void*), void* data, ISceneNode* node)
{
	if (!node || !fn)
		return;
	fn(node, data);
	const core::list<ISceneNode*>& children = node->getChildren();
	for (core::list<ISceneNode*>::ConstIterator it = children.begin(); it != children.end(); ++it)
		CallRecursively(fn, data, *it);
}

void SceneObject::EnableFog(ISceneNode* node, bool on)
{
	CallRecursively(on ? _CallEnableMaterialFog : _CallDisableMaterialFog, nullptr, node);
}

void SceneObject::EnableDrawOverlay(ISceneNode* node, bool on)
{
	uintptr_t mask = GAMEDATA_OVERLAY;
	CallRecursively(on ? _SetGameData : _ResetGameData, &mask, node);
}

void SceneObject::EnableAutomaticCullingFrustum(ISceneNode* node, bool on)
{
	CallRecursively(on ? _CallEnableAutomaticCullingFrustum : _CallDisableAutomaticCulling, nullptr, node);
}

void SceneObject::SetAdditive(ISceneNode* node) { CallRecursively(_CallSetAdditive, nullptr, node); }
void SceneObject::DisableZWrite(ISceneNode* node) { CallRecursively(_CallDisableZWrite, nullptr, node); }
void SceneObject::DisableZBuffer(ISceneNode* node) { CallRecursively(_CallDisableZBuffer, nullptr, node); }
void SceneObject::DisableLighting(ISceneNode* node) { CallRecursively(_CallDisableLighting, nullptr, node); }
void SceneObject::OnRegisterSkyBox(ISceneNode* node) { CallRecursively(_CallOnRegisterSkyBox, nullptr, node); }

void SceneObject::ResetContentCache(ISceneNode* node)
{
	uintptr_t mask = CONTENT_MASK;
	CallRecursively(_ResetGameData, &mask, node);
}

ISceneNode* SceneObject::FindNodeByPrefix(const char* prefix) const
{
	if (!prefix)
		return nullptr;
	PrefixSearch s{prefix, std::strlen(prefix), nullptr};
	CallRecursively(_CallFindNodeByPrefix, &s, root);
	return s.result;
}

void SceneObject::AttachNodeTo(ISceneNode* node, ISceneNode* parent, bool recompute)
{
	if (!node || !parent || node->getParent() == parent)
		return;
	// a node moved below itself would leave the tree in a loop
	if (inSubtree(parent, node))
		return;
	parent->addChild(node);
	ISceneNode* top = topBelowAssetRoot(parent);
	ResetContentCache(top);
	if (recompute)
		ComputeBoundingBox(top);
}

void SceneObject::DetachNodeFrom(ISceneNode* node, ISceneNode* parent, bool recompute)
{
	if (!node || !parent || node->getParent() != parent)
		return;
	scene::ISceneManager* smgr = node->getSceneManager() ? node->getSceneManager() : GetSceneManager();
	ISceneNode* sceneRoot = smgr ? smgr->getRootSceneNode() : nullptr;
	if (!sceneRoot || inSubtree(sceneRoot, node))
		return;
	sceneRoot->addChild(node);
	ISceneNode* top = topBelowAssetRoot(parent);
	ResetContentCache(top);
	if (recompute)
		ComputeBoundingBox(top);
}

bool SceneObject::_CallDisableAutomaticCulling(ISceneNode* n, void*)
{
	n->setAutomaticCulling(scene::EAC_OFF);
	return true;
}

bool SceneObject::_CallEnableAutomaticCullingFrustum(ISceneNode* n, void*)
{
	n->setAutomaticCulling(scene::EAC_FRUSTUM_BOX);
	return true;
}

bool SceneObject::_CallDisableMaterialFog(ISceneNode* n, void*)
{
	n->setMaterialFlag(video::EMF_FOG_ENABLE, false);
	return true;
}

bool SceneObject::_CallDisableZWrite(ISceneNode* n, void*)
{
	n->setMaterialFlag(video::EMF_ZWRITE_ENABLE, false);
	return true;
}

bool SceneObject::_CallDisableZBuffer(ISceneNode* n, void*)
{
	n->setMaterialFlag(video::EMF_ZBUFFER, false);
	return true;
}

bool SceneObject::_CallDisableLighting(ISceneNode* n, void*)
{
	n->setMaterialFlag(video::EMF_LIGHTING, false);
	return true;
}

bool SceneObject::_CallSetAdditive(ISceneNode* n, void*)
{
	n->setMaterialType(video::EMT_TRANSPARENT_ADD_COLOR);
	return true;
}

bool SceneObject::_CallEnableMaterialFog(ISceneNode* n, void*)
{
	for (u32 i = 0; i < n->getMaterialCount(); ++i)
	{
		video::SMaterial* m = n->getMaterial(i);
		if (m && m->getMaterialType() != video::EMT_TRANSPARENT_ADD_COLOR && !m->getFlag(video::EMF_FOG_ENABLE))
			m->setFlag(video::EMF_FOG_ENABLE, true);
	}
	return true;
}

bool SceneObject::_CallDisableEmissiveColor(ISceneNode* n, void*)
{
	for (u32 i = 0; i < n->getMaterialCount(); ++i)
	{
		video::SMaterial* m = n->getMaterial(i);
		if (m && m->getEmissiveColor().color != 0)
			m->setEmissiveColor(video::SColor(0));
	}
	return true;
}

bool SceneObject::_SetGameData(ISceneNode* n, void* data)
{
	setGameData(n, gameData(n) | *static_cast<uintptr_t*>(data));
	return true;
}

bool SceneObject::_ResetGameData(ISceneNode* n, void* data)
{
	setGameData(n, gameData(n) & ~*static_cast<uintptr_t*>(data));
	return true;
}

bool SceneObject::_SetVisible(ISceneNode* n, void* data)
{
	n->setVisible(*static_cast<bool*>(data));
	return true;
}

bool SceneObject::_CallOnRegisterSkyBox(ISceneNode* n, void*)
{
	scene::ISceneManager* smgr = n->getSceneManager() ? n->getSceneManager() : GetSceneManager();
	if (smgr && n->isVisible() && n->getType() == scene::ESNT_COLLADA_MESH)
		smgr->registerNodeForRendering(n, nullptr, reinterpret_cast<void*>(1), scene::ESNRP_SKY_BOX, nullptr, 0x7FFFFFFF);
	return true;
}

bool SceneObject::_CallFindNodeByPrefix(ISceneNode* n, void* data)
{
	PrefixSearch* s = static_cast<PrefixSearch*>(data);
	const char* name = n->getName();
	if (name && *name && std::strncmp(name, s->prefix, s->length) == 0)
	{
		s->result = n;
		return false;
	}
	return true;
}

void SceneObject::ForceStopIteration(ISceneNode* node, bool on)
{
	if (!node)
		return;
	const uintptr_t word = (uintptr_t)node->getGameData();
	node->setGameData((void*)(on ? word | 0x20u : word & ~(uintptr_t)0x20u));
}
