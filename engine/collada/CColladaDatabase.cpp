#include "engine/collada/CColladaDatabase.h"

#include "engine/collada/CAnimationTrack.h"
#include "engine/collada/CResFile.h"
#include "engine/collada/CResFileManager.h"

#include <utility>

namespace ruv
{
namespace collada
{

s32 CColladaDatabase::VersionCheckBehavior = 0;
bool CColladaDatabase::OptimizeSceneNodes = false;

namespace
{

const CResImage s_NoImage;
// the rest value of a texture transform whose effect is missing
f32 s_Zero[5] = {0, 0, 0, 0, 0};

CResFileManager* cache() { return CResFileManager::s_Inst; }

// Channel types that drive the same property when the request names one.
bool sameProperty(u32 requested, u32 type, u8 requestedSub, u8 sub)
{
	if (requested >= 1 && requested <= 4)
		return type >= 1 && type <= 4;
	if (requested == 5 || requested == 9)
		return type == 5 || type == 9;
	if (requested == SChannel::TEXTURE_TRANSFORM)
		return (type & 0x100) != 0;
	return type == requested && sub == requestedSub;
}

} // namespace

CColladaDatabase::CColladaDatabase() : ResFile(nullptr), Factory(&DefaultFactory) {}

CColladaDatabase::CColladaDatabase(const c8* name, CColladaFactory* factory) : ResFile(nullptr), Factory(factory)
{
	set(cache() ? cache()->load(name, false, nullptr) : nullptr);
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory)
	: ResFile(nullptr), Factory(factory)
{
	set(cache() ? cache()->load(file, false, nullptr, keepInMemory) : nullptr);
}

CColladaDatabase::CColladaDatabase(io::IReadFile* file, CColladaFactory* factory)
	: CColladaDatabase(file, false, factory)
{
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase* base, const c8* name, CColladaFactory* factory)
	: ResFile(nullptr), Factory(factory)
{
	set(cache() ? cache()->get(base ? base->ResFile : nullptr, name, true) : nullptr);
}

CColladaDatabase::CColladaDatabase(CResFile* file, CColladaFactory* factory) : ResFile(nullptr), Factory(factory)
{
	set(file);
}

CColladaDatabase::CColladaDatabase(const CColladaDatabase& other) : ResFile(nullptr), Factory(other.Factory)
{
	set(other.ResFile);
}

CColladaDatabase& CColladaDatabase::operator=(const CColladaDatabase& other)
{
	if (this != &other)
	{
		// the new hold is taken before the old one goes: both may be one file
		CColladaDatabase copy(other);
		std::swap(ResFile, copy.ResFile);
		std::swap(Factory, copy.Factory);
	}
	return *this;
}

void CColladaDatabase::set(CResFile* file)
{
	if (file && file->getReferenceCount() > 0)
	{
		ResFile = file;
		ResFile->grab();
	}
}

CColladaDatabase::~CColladaDatabase()
{
	CResFile* file = ResFile;
	ResFile = nullptr;
	if (!file || file->getReferenceCount() <= 0)
		return;
	const bool last = file->getReferenceCount() == 1;
	// the path is taken before the drop, which may free the file
	const core::stringc path = file->getPath();
	file->drop();
	CResFileManager* c = cache();
	if (!last && c && c->getAutoUnload() && file->getReferenceCount() == 1)
		c->unload(path.c_str(), false);
}

const CResImage& CColladaDatabase::image() const { return ResFile ? ResFile->image() : s_NoImage; }

SCollada* CColladaDatabase::getRoot() const { return ResFile ? ResFile->root() : nullptr; }

#define RUV_INDEX_GETTER(Type, Name, Library)                                                                      \
	Type* CColladaDatabase::Name(s32 i) const                                                                      \
	{                                                                                                              \
		const SCollada* r = getRoot();                                                                             \
		return r ? image().at<Type>(r->Library, i) : nullptr;                                                      \
	}

RUV_INDEX_GETTER(SAnimation, getAnimation, Animations)
RUV_INDEX_GETTER(SAnimationClip, getAnimationClip, AnimationClips)
RUV_INDEX_GETTER(SCamera, getCamera, Cameras)
RUV_INDEX_GETTER(SLight, getLight, Lights)
RUV_INDEX_GETTER(SImage, getImage, Images)
RUV_INDEX_GETTER(SEffect, getEffect, Effects)
RUV_INDEX_GETTER(SMaterial, getMaterial, Materials)
RUV_INDEX_GETTER(SGeometry, getGeometry, Geometries)
RUV_INDEX_GETTER(SController, getController, Controllers)
RUV_INDEX_GETTER(SEmitter, getEmitter, Emitters)
RUV_INDEX_GETTER(SForce, getForce, Forces)
RUV_INDEX_GETTER(SVisualScene, getVisualScene, VisualScenes)

#undef RUV_INDEX_GETTER

const c8* CColladaDatabase::getVersion() const
{
	const SCollada* r = getRoot();
	return r ? image().text(r->Version) : nullptr;
}

SLibraryAnimationClips* CColladaDatabase::getAnimationClipLibrary() const
{
	SCollada* r = getRoot();
	return r ? &r->AnimationClips : nullptr;
}

SLibrary* CColladaDatabase::getScene() const
{
	SCollada* r = getRoot();
	return r ? &r->Scene : nullptr;
}

template <class T> T* CColladaDatabase::byID(const SLibrary& lib, const c8* id, u32 idOffset) const
{
	const CResImage& img = image();
	T* records = img.array<T>(lib.Data, lib.Count);
	for (u32 i = 0; records && id && i < lib.Count; ++i)
	{
		Ref field;
		std::memcpy(&field, reinterpret_cast<const u8*>(&records[i]) + idOffset, sizeof(field));
		if (sameText(img.text(field), id))
			return &records[i];
	}
	return nullptr;
}

#define RUV_ID_GETTER(Type, Name, Library, Offset)                                                                 \
	Type* CColladaDatabase::Name(const c8* id) const                                                               \
	{                                                                                                              \
		const SCollada* r = getRoot();                                                                             \
		return r ? byID<Type>(r->Library, id, Offset) : nullptr;                                                  \
	}

RUV_ID_GETTER(SAnimation, getAnimation, Animations, 0)
RUV_ID_GETTER(SAnimationClip, getAnimationClip, AnimationClips, 0)
RUV_ID_GETTER(SCamera, getCamera, Cameras, 0)
RUV_ID_GETTER(SLight, getLight, Lights, 0)
RUV_ID_GETTER(SImage, getImage, Images, 0)
RUV_ID_GETTER(SEffect, getEffect, Effects, 0)
RUV_ID_GETTER(SMaterial, getMaterial, Materials, 0)
RUV_ID_GETTER(SGeometry, getGeometry, Geometries, 0)
RUV_ID_GETTER(SController, getController, Controllers, 4)
RUV_ID_GETTER(SEmitter, getEmitter, Emitters, 0)
RUV_ID_GETTER(SForce, getForce, Forces, 0)
RUV_ID_GETTER(SVisualScene, getVisualScene, VisualScenes, 0)

#undef RUV_ID_GETTER

SMaterial* CColladaDatabase::getMaterial(const c8* fileName, const c8* id) const
{
	CResFileManager* c = cache();
	if (!c || !ResFile)
		return nullptr;
	const bool old = c->getAutoUnload();
	c->setAutoUnload(false);
	SMaterial* material = nullptr;
	{
		const CColladaDatabase other(c->get(ResFile, fileName, true), Factory);
		material = other.getMaterial(id);
	}
	c->setAutoUnload(old);
	return material;
}

void* CColladaDatabase::find(const c8* id, u32& mask) const
{
	const SCollada* r = getRoot();
	if (!r)
		return nullptr;
	void* found = nullptr;
	u32 bit = 0;
	if ((mask & 0x01) && (found = byID<SAnimation>(r->Animations, id)))
		bit = 0x01;
	else if ((mask & 0x02) && (found = byID<SAnimationClip>(r->AnimationClips, id)))
		bit = 0x02;
	else if ((mask & 0x04) && (found = byID<SImage>(r->Images, id)))
		bit = 0x04;
	else if ((mask & 0x08) && (found = byID<SEffect>(r->Effects, id)))
		bit = 0x08;
	else if ((mask & 0x10) && (found = byID<SMaterial>(r->Materials, id)))
		bit = 0x10;
	else if ((mask & 0x20) && (found = byID<SGeometry>(r->Geometries, id)))
		bit = 0x20;
	else if ((mask & 0x40) && (found = byID<SController>(r->Controllers, id, 4)))
		bit = 0x40;
	else if ((mask & 0x80) && (found = byID<SVisualScene>(r->VisualScenes, id)))
		bit = 0x80;
	if (found)
		mask = bit;
	return found;
}

namespace
{

// Pre-order; the depth bound holds even where the records were not checked.
SNode* searchNode(const CResImage& img, const c8* id, SNode& start, u32 depth)
{
	if (sameText(img.text(start.ID), id))
		return &start;
	if (depth >= 256)
		return nullptr;
	SNode* children = img.array<SNode>(start.Children, start.ChildCount);
	for (u32 i = 0; children && i < start.ChildCount; ++i)
		if (SNode* found = searchNode(img, id, children[i], depth + 1))
			return found;
	return nullptr;
}

} // namespace

SNode* CColladaDatabase::getNode(const c8* id, SNode& start) const { return searchNode(image(), id, start, 1); }

SNode* CColladaDatabase::getNode(const c8* id) const
{
	const SVisualScene* vs = getVisualScene(0);
	SNode* nodes = vs ? image().array<SNode>(vs->Nodes, vs->NodeCount) : nullptr;
	for (u32 i = 0; nodes && i < vs->NodeCount; ++i)
		if (SNode* found = getNode(id, nodes[i]))
			return found;
	return nullptr;
}

SAnimation* CColladaDatabase::getAnimation(const c8* target, u32 type, u8 sub) const
{
	const SCollada* r = getRoot();
	if (!r)
		return nullptr;
	const CResImage& img = image();
	for (u32 i = 0; i < r->Animations.Count; ++i)
	{
		SAnimation* a = img.at<SAnimation>(r->Animations, i);
		const SChannel* c = a ? img.ref<SChannel>(a->Channel) : nullptr;
		if (c && sameText(img.text(c->Target), target) && sameProperty(type, c->ChannelType, sub, c->Sub))
			return a;
	}
	return nullptr;
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SChannel* channel) const
{
	return channel ? getAnimation(image().text(channel->Target), channel->ChannelType, channel->Sub) : nullptr;
}

SAnimation* CColladaDatabase::getBlendableAnimation(const SAnimation* animation) const
{
	return animation ? getBlendableAnimation(image().ref<SChannel>(animation->Channel)) : nullptr;
}

bool CColladaDatabase::getDefaultValue(const c8* target, u32 type, void** value, s32 sub) const
{
	*value = nullptr;
	const CResImage& img = image();
	if ((type >= 1 && type <= 5) || (type >= 9 && type <= 13) || type == 20)
	{
		SNode* node = getNode(target);
		if (!node)
			return false;
		switch (type)
		{
		case 5:
		case 9:
			*value = node->Rotation;
			break;
		case 10:
		case 11:
			*value = node->Scale;
			break;
		case 12:
			*value = &node->Scale[1];
			break;
		case 13:
			*value = &node->Scale[2];
			break;
		case 20:
			*value = &node->Visibility;
			break;
		default:
			*value = node->Translation;
		}
		return true;
	}
	if (type == SChannel::MORPH_WEIGHT)
	{
		const SController* c = getController(target);
		const SMorph* m = c && c->ControllerType == SController::MORPH ? img.ref<SMorph>(c->Data) : nullptr;
		u32* weights = m ? img.array<u32>(m->Weights, m->TargetCount) : nullptr;
		// a target beyond the weights has no rest value
		if (!weights || sub < 0 || static_cast<u32>(sub) >= m->TargetCount)
			return false;
		*value = &weights[sub];
		return true;
	}
	if (type == SChannel::LIGHT_COLOR)
	{
		SLight* l = getLight(target);
		if (l)
			*value = &l->Color;
		return l != nullptr;
	}
	const bool textureTransform = type >= 257 && type <= 261;
	const bool colour = (type >= 21 && type <= 25) || (type >= 47 && type <= 56);
	if (!textureTransform && !colour && type != SChannel::TRANSPARENCY)
		return false;
	SEffect* e = getEffect(target);
	if (!e)
	{
		if (!textureTransform)
			return false;
		*value = s_Zero;
		return true;
	}
	if (type == SChannel::TRANSPARENCY)
	{
		*value = &e->Transparency;
		return true;
	}
	if (textureTransform)
	{
		const u32* count = e->Diffuse.isTexture() ? img.ref<u32>(e->Diffuse.Value) : nullptr;
		STextureEntry* first = count ? img.array<STextureEntry>(e->Diffuse.Value + 4, *count) : nullptr;
		if (!first)
			return false;
		*value = &first->OffsetU;
		return true;
	}
	const SColorOrTexture& p = type <= 25 ? e->Diffuse : (type <= 51 ? e->Ambient : e->Specular);
	u32* color = p.Kind == 0 ? img.ref<u32>(p.Value) : nullptr;
	*value = color;
	return color != nullptr;
}

bool CColladaDatabase::getDefaultValue(const SChannel* channel, void** value) const
{
	if (!channel)
	{
		*value = nullptr;
		return false;
	}
	return getDefaultValue(image().text(channel->Target), channel->ChannelType, value, channel->Sub);
}

bool CColladaDatabase::getDefaultValue(const SAnimation* animation, void** value) const
{
	return getDefaultValue(animation ? image().ref<SChannel>(animation->Channel) : nullptr, value);
}

const animation_track::CAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SChannel* channel)
{
	using namespace animation_track;
	if (!channel)
		return nullptr;
	const u32 t = channel->ChannelType;
	u32 group, component;
	if (materialColorOf(t, group, component))
		return CMaterialColorEx::getInstance(group, component);
	if ((t >= 28 && t <= 32) || (t >= 34 && t <= 38) || (t >= 40 && t <= 46))
		return CFloatEx::getInstance();
	if (t >= 257 && t <= 261)
		return CTextureTransformEx::getInstance();
	switch (t)
	{
	case 1:
		return CPositionEx::getInstance();
	case 2:
		return CPositionXEx::getInstance();
	case 3:
		return CPositionYEx::getInstance();
	case 4:
		return CPositionZEx::getInstance();
	case 5:
		return CQuaternionEx::getInstance();
	case 9:
		return CQuaternionAngleEx::getInstance();
	case 10:
	case 33:
	case 39:
		return CVector3dEx::getInstance();
	case 14:
		return CWeightEx::getInstance();
	case 16:
		return CLightColorEx::getInstance();
	case 20:
		return CVisibilityEx::getInstance();
	case 26:
		return CTransparencyEx::getInstance();
	default:
		return nullptr;
	}
}

const animation_track::CAnimationTrackEx* CColladaDatabase::getAnimationTrackEx(const SAnimation* animation) const
{
	return animation ? getAnimationTrackEx(image().ref<SChannel>(animation->Channel)) : nullptr;
}

const animation_track::CAnimationTrackEx* CColladaDatabase::getStoredTrackEx(const SAnimation* animation) const
{
	return animation && ResFile ? static_cast<const animation_track::CAnimationTrackEx*>(
									  ResFile->getHandler(animation->TrackHandler))
				    : nullptr;
}

video::ITexture* CColladaDatabase::getTexture(u32 index) const { return ResFile ? ResFile->getTexture(index) : nullptr; }

} // namespace collada
} // namespace ruv
