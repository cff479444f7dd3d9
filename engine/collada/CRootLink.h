#ifndef RUV_COLLADA_CROOTLINK_H_INCLUDED
#define RUV_COLLADA_CROOTLINK_H_INCLUDED

namespace ruv
{
namespace collada
{

class IRootSceneNode;

//! The link of an object built for an asset scene to that scene's root, which
//! it reaches for shared materials and registries without holding it (the root
//! holds the tree that holds the object). The root clears every link to it when
//! it goes first; a link leaves the root's chain when its object goes first.
class CRootLink
{
public:
	CRootLink() : Root(nullptr), Prev(nullptr), Next(nullptr) {}
	explicit CRootLink(IRootSceneNode* root) : Root(nullptr), Prev(nullptr), Next(nullptr) { set(root); }
	~CRootLink() { set(nullptr); }
	CRootLink(const CRootLink&) = delete;
	CRootLink& operator=(const CRootLink&) = delete;

	//! Leaves the chain of the current root and joins that of root (none for null).
	void set(IRootSceneNode* root);
	//! The root, or null once it is gone.
	IRootSceneNode* get() const { return Root; }
	operator IRootSceneNode*() const { return Root; }
	IRootSceneNode* operator->() const { return Root; }

private:
	friend class IRootSceneNode;

	IRootSceneNode* Root;
	CRootLink* Prev;
	CRootLink* Next;
};

} // namespace collada
} // namespace ruv

#endif
