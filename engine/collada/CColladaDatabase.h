#ifndef RUV_COLLADA_CCOLLADA_DATABASE_H_INCLUDED
#define RUV_COLLADA_CCOLLADA_DATABASE_H_INCLUDED

#include "engine/collada/CResImage.h"

namespace ruv
{
namespace io
{
class IReadFile;
} // namespace io
namespace video
{
class ITexture;
} // namespace video
namespace scene
{
class ISceneNode;
class ISceneNodeAnimator;
} // namespace scene

namespace animation_track
{
class CAnimationTrack;
class CAnimationTrackEx;
} // namespace animation_track

class IColladaMesh;

namespace particle_system
{
class CForceSceneNode;
} // namespace particle_system

namespace collada
{

class CColladaFactory;
class CImage;
class CMaterial;
class CResFile;
class CSceneNodeAnimator;
class IRootSceneNode;

//! Value handle on one loaded asset file and the factory that builds from it: a
//! copy keeps the file loaded; the last handle to go unloads it while the cache
//! unloads automatically. Records are read through image().
class CColladaDatabase
{
public:
	//! An empty handle.
	CColladaDatabase();
	CColladaDatabase(const c8* name, CColladaFactory* factory);
	CColladaDatabase(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory);
	CColladaDatabase(io::IReadFile* file, CColladaFactory* factory);
	//! name relative to the folder of base's file.
	CColladaDatabase(const CColladaDatabase* base, const c8* name, CColladaFactory* factory);
	//! A handle on a cached file (grabbed).
	CColladaDatabase(CResFile* file, CColladaFactory* factory);
	CColladaDatabase(const CColladaDatabase& other);
	CColladaDatabase& operator=(const CColladaDatabase& other);
	~CColladaDatabase();

	CResFile* getResFile() const { return ResFile; }
	CColladaFactory* getFactory() const { return Factory; }
	//! The records of the file; an empty image for an empty handle.
	const CResImage& image() const;
	SCollada* getRoot() const;

	// Record i of a library, or null out of range.
	SAnimation* getAnimation(s32 i) const;
	SAnimationClip* getAnimationClip(s32 i) const;
	SCamera* getCamera(s32 i) const;
	SLight* getLight(s32 i) const;
	SImage* getImage(s32 i) const;
	SEffect* getEffect(s32 i) const;
	SMaterial* getMaterial(s32 i) const;
	SGeometry* getGeometry(s32 i) const;
	SController* getController(s32 i) const;
	SEmitter* getEmitter(s32 i) const;
	SForce* getForce(s32 i) const;
	SVisualScene* getVisualScene(s32 i) const;
	const c8* getVersion() const;
	SLibraryAnimationClips* getAnimationClipLibrary() const;
	SLibrary* getScene() const;

	// The first record whose ID equals the text exactly, or null.
	SAnimation* getAnimation(const c8* id) const;
	SAnimationClip* getAnimationClip(const c8* id) const;
	SCamera* getCamera(const c8* id) const;
	SLight* getLight(const c8* id) const;
	SImage* getImage(const c8* id) const;
	SEffect* getEffect(const c8* id) const;
	SMaterial* getMaterial(const c8* id) const;
	SGeometry* getGeometry(const c8* id) const;
	SController* getController(const c8* id) const;
	SEmitter* getEmitter(const c8* id) const;
	SForce* getForce(const c8* id) const;
	SVisualScene* getVisualScene(const c8* id) const;

	//! The material of another asset file, named relative to this file's folder; it
	//! stays valid only while something holds that file.
	SMaterial* getMaterial(const c8* fileName, const c8* id) const;
	//! Searches the libraries of the mask's bits (0x01 animations ... 0x80 visual
	//! scenes); on a match mask becomes the library's bit.
	void* find(const c8* id, u32& mask) const;
	SNode* getNode(const c8* id) const;
	SNode* getNode(const c8* id, SNode& start) const;

	SAnimation* getAnimation(const c8* target, u32 type, u8 sub) const;
	SAnimation* getBlendableAnimation(const SChannel* channel) const;
	SAnimation* getBlendableAnimation(const SAnimation* animation) const;

	//! The rest value that a channel of the type animates, inside the records.
	bool getDefaultValue(const c8* target, u32 type, void** value, s32 sub) const;
	bool getDefaultValue(const SChannel* channel, void** value) const;
	bool getDefaultValue(const SAnimation* animation, void** value) const;

	//! The shared handler of a channel type, or null.
	static const animation_track::CAnimationTrackEx* getAnimationTrackEx(const SChannel* channel);
	const animation_track::CAnimationTrackEx* getAnimationTrackEx(const SAnimation* animation) const;
	//! The handler the post-load step stored for the animation.
	const animation_track::CAnimationTrackEx* getStoredTrackEx(const SAnimation* animation) const;
	//! A texture the post-load step stored (a side-table index), or null.
	video::ITexture* getTexture(u32 index) const;

	// Building (see CColladaDatabaseConstruct.cpp).
	scene::ISceneNode* constructScene() const;
	scene::ISceneNode* constructScene(bool withAnimator) const;
	scene::ISceneNode* constructVisualScene(SVisualScene* scene, IRootSceneNode* root) const;
	scene::ISceneNode* constructVisualScene(s32 index, IRootSceneNode* root) const;
	scene::ISceneNode* constructVisualScene(const c8* id, IRootSceneNode* root) const;
	scene::ISceneNode* constructNode(SNode* node, IRootSceneNode* root) const;
	scene::ISceneNode* constructNode(SNode* node) const;
	scene::ISceneNode* constructNode(const c8* id) const;
	IColladaMesh* constructGeometry(SGeometry* geometry, IRootSceneNode* root) const;
	IColladaMesh* constructGeometry(s32 index, IRootSceneNode* root) const;
	IColladaMesh* constructGeometry(const c8* id, IRootSceneNode* root) const;
	IColladaMesh* constructGeometry(const c8* fileName, const c8* id, IRootSceneNode* root) const;
	IColladaMesh* constructGeometry(SInstanceGeometry* instance, IRootSceneNode* root) const;
	IColladaMesh* constructController(SController* controller, IRootSceneNode* root) const;
	IColladaMesh* constructController(s32 index, IRootSceneNode* root) const;
	IColladaMesh* constructController(const c8* id, IRootSceneNode* root) const;
	IColladaMesh* constructControllerInstance(SInstanceController* instance, IRootSceneNode* root) const;
	IColladaMesh* constructSkin(SController* controller, IRootSceneNode* root) const;
	IColladaMesh* constructMorph(SController* controller, IRootSceneNode* root) const;
	IColladaMesh* constructModularSkin(SInstanceModularSkin* instance, IRootSceneNode* root) const;
	CMaterial* constructMaterial(SMaterial* material, IRootSceneNode* root) const;
	CMaterial* constructMaterial(s32 index, IRootSceneNode* root) const;
	CMaterial* constructMaterial(const c8* id, IRootSceneNode* root) const;
	CImage* constructImage(SImage* image, IRootSceneNode* root = nullptr) const;
	CImage* constructImage(s32 index, IRootSceneNode* root = nullptr) const;
	CImage* constructImage(const c8* id, IRootSceneNode* root = nullptr) const;
	scene::ISceneNode* constructCamera(SCamera* camera, IRootSceneNode* root) const;
	scene::ISceneNode* constructCamera(s32 index, IRootSceneNode* root) const;
	scene::ISceneNode* constructCamera(const c8* id, IRootSceneNode* root) const;
	scene::ISceneNode* constructCamera(SInstanceCamera* instance, IRootSceneNode* root) const;
	scene::ISceneNode* constructLight(SLight* light, IRootSceneNode* root) const;
	scene::ISceneNode* constructLight(s32 index, IRootSceneNode* root) const;
	scene::ISceneNode* constructLight(const c8* id, IRootSceneNode* root) const;
	scene::ISceneNode* constructEmitter(SEmitter* emitter, Ref names, IRootSceneNode* root) const;
	scene::ISceneNode* constructEmitter(s32 index, Ref names, IRootSceneNode* root) const;
	scene::ISceneNode* constructEmitter(const c8* id, Ref names, IRootSceneNode* root) const;
	scene::ISceneNode* constructEmitter(SInstanceEmitter* instance, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(SForce* force, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(s32 index, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(const c8* id, IRootSceneNode* root) const;
	particle_system::CForceSceneNode* constructForce(SInstanceForce* instance, IRootSceneNode* root) const;
	animation_track::CAnimationTrack* constructAnimation(SAnimation* animation) const;
	animation_track::CAnimationTrack* constructAnimation(s32 index) const;
	animation_track::CAnimationTrack* constructAnimation(const c8* id) const;
	CSceneNodeAnimator* constructAnimator() const;

	// Load through the cache and build in one call; null when the file or the
	// record is missing.
	static scene::ISceneNode* constructScene(const c8* name, CColladaFactory* factory);
	static scene::ISceneNode* constructScene(const c8* name, bool withAnimator, CColladaFactory* factory);
	static scene::ISceneNode* constructScene(
		io::IReadFile* file, bool withAnimator, bool keepInMemory, CColladaFactory* factory);
	static scene::ISceneNode* constructScene(io::IReadFile* file, bool withAnimator, CColladaFactory* factory);
	static scene::ISceneNode* constructNode(
		io::IReadFile* file, const c8* id, bool keepInMemory, CColladaFactory* factory);
	static scene::ISceneNode* constructNode(const c8* name, const c8* id, CColladaFactory* factory);
	static scene::ISceneNode* constructNode(io::IReadFile* file, const c8* id, CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, bool keepInMemory, CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(io::IReadFile* file, CColladaFactory* factory);
	static CSceneNodeAnimator* constructAnimator(const c8* name, CColladaFactory* factory);

	//! The factory of every load that names none.
	static CColladaFactory& DefaultFactory;
	//! 1 refuses files of another version; anything else loads them after a warning.
	static s32 VersionCheckBehavior;
	//! Builds a node record of one instance as that instance's node alone.
	static bool OptimizeSceneNodes;

private:
	void set(CResFile* file);
	template <class T> T* byID(const SLibrary& lib, const c8* id, u32 idOffset = 0) const;
	void bindMaterials(IColladaMesh* mesh, SInstanceGeometry* instance, bool fileBindings) const;

	CResFile* ResFile;
	CColladaFactory* Factory;
};

} // namespace collada
} // namespace ruv

#endif
