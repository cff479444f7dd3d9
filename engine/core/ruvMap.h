#ifndef RUV_CORE_MAP_H_INCLUDED
#define RUV_CORE_MAP_H_INCLUDED

#include "engine/core/ruvMemory.h"
#include "engine/core/ruvTypes.h"

#include <new>

namespace ruv
{
namespace core
{

//! The engine's ordered map, a red-black tree. Keys are compared with their
//! own operator== and operator< only. Insertion keeps the tree balanced;
//! removal keeps it ordered but does not rebalance.
template <class KeyType, class ValueType>
class map
{
public:
	//! One node of the tree: key and value by value, and the node's colour.
	class RBTree
	{
	public:
		RBTree(const KeyType& k, const ValueType& v)
			: leftChild(nullptr), rightChild(nullptr), parent(nullptr), key(k), value(v), isRed_(true)
		{
		}

		const KeyType& getKey() const { return key; }
		ValueType& getValue() { return value; }
		const ValueType& getValue() const { return value; }
		void setValue(const ValueType& v) { value = v; }

		RBTree* getLeftChild() const { return leftChild; }
		RBTree* getRightChild() const { return rightChild; }
		RBTree* getParent() const { return parent; }

		bool isRed() const { return isRed_; }
		bool isBlack() const { return !isRed_; }
		bool isRoot() const { return parent == nullptr; }
		bool isLeftChild() const { return parent && parent->leftChild == this; }
		bool isRightChild() const { return parent && parent->rightChild == this; }
		bool isLeaf() const { return !leftChild && !rightChild; }

	private:
		friend class map;

		void setLeftChild(RBTree* p)
		{
			leftChild = p;
			if (p)
				p->parent = this;
		}
		void setRightChild(RBTree* p)
		{
			rightChild = p;
			if (p)
				p->parent = this;
		}

		RBTree* leftChild;
		RBTree* rightChild;
		RBTree* parent;
		KeyType key;
		ValueType value;
		bool isRed_;
	};

	typedef RBTree Node;

	//! In key order, smallest first.
	class Iterator
	{
	public:
		Iterator() : Cur(nullptr) {}
		explicit Iterator(Node* root) : Cur(root ? leftmost(root) : nullptr) {}

		bool atEnd() const { return Cur == nullptr; }
		Node* getNode() const { return Cur; }
		Node* operator->() const { return Cur; }
		Node& operator*() const { return *Cur; }

		Iterator& operator++()
		{
			if (Cur->getRightChild())
				Cur = leftmost(Cur->getRightChild());
			else if (Cur->isLeftChild())
				Cur = Cur->getParent();
			else
			{
				while (Cur->isRightChild())
					Cur = Cur->getParent();
				Cur = Cur->getParent();
			}
			return *this;
		}

	private:
		static Node* leftmost(Node* n)
		{
			while (n->getLeftChild())
				n = n->getLeftChild();
			return n;
		}

		Node* Cur;
	};

	//! Children before their parent, the root last. The walk that clear uses:
	//! a step never looks at the node it leaves, so that node may be released.
	class ParentLastIterator
	{
	public:
		ParentLastIterator() : Cur(nullptr) {}
		explicit ParentLastIterator(Node* root) : Cur(root ? lowestLeaf(root) : nullptr) {}

		bool atEnd() const { return Cur == nullptr; }
		Node* getNode() const { return Cur; }
		Node* operator->() const { return Cur; }
		Node& operator*() const { return *Cur; }

		ParentLastIterator& operator++()
		{
			if (Cur->isLeftChild() && Cur->getParent()->getRightChild())
				Cur = lowestLeaf(Cur->getParent()->getRightChild());
			else
				Cur = Cur->getParent();
			return *this;
		}

	private:
		static Node* lowestLeaf(Node* n)
		{
			for (;;)
			{
				if (n->getLeftChild())
					n = n->getLeftChild();
				else if (n->getRightChild())
					n = n->getRightChild();
				else
					return n;
			}
		}

		Node* Cur;
	};

	//! A node before its left and then its right subtree, the root first.
	class ParentFirstIterator
	{
	public:
		ParentFirstIterator() : Cur(nullptr) {}
		explicit ParentFirstIterator(Node* root) : Cur(root) {}

		bool atEnd() const { return Cur == nullptr; }
		Node* getNode() const { return Cur; }
		Node* operator->() const { return Cur; }
		Node& operator*() const { return *Cur; }

		ParentFirstIterator& operator++()
		{
			if (Cur->getLeftChild())
				Cur = Cur->getLeftChild();
			else if (Cur->getRightChild())
				Cur = Cur->getRightChild();
			else
			{
				// climb until a node is a left child whose parent has a right subtree
				while (Cur)
				{
					if (Cur->isLeftChild() && Cur->getParent()->getRightChild())
					{
						Cur = Cur->getParent()->getRightChild();
						return *this;
					}
					Cur = Cur->getParent();
				}
			}
			return *this;
		}

	private:
		Node* Cur;
	};

	//! What the index operator gives: assigning a value to it stores the value
	//! under the key, replacing an existing one.
	class AccessClass
	{
	public:
		void operator=(const ValueType& value)
		{
			if (Node* n = Tree.find(Key))
				n->value = value;
			else
				Tree.insert(Key, value);
		}

	private:
		friend class map;
		AccessClass(map& tree, const KeyType& key) : Tree(tree), Key(key) {}

		map& Tree;
		const KeyType& Key;
	};

	map() : root(nullptr), size_(0) {}
	~map() { clear(); }

	// nodes are owned: a copy would release them twice
	map(const map&) = delete;
	map& operator=(const map&) = delete;

	//! Adds the pair and returns true; returns false and changes nothing when
	//! the key is already present.
	bool insert(const KeyType& keyNew, const ValueType& v)
	{
		Node* newNode = new (EMH_DEFAULT) Node(keyNew, v);
		if (!insertNode(newNode))
		{
			delete newNode;
			return false;
		}

		// restore the red-black rules upwards from the new red node
		while (!newNode->isRoot() && newNode->getParent()->isRed())
		{
			Node* p = newNode->getParent();
			Node* g = p->getParent();
			if (p->isLeftChild())
			{
				Node* u = g->getRightChild();
				if (u && u->isRed())
				{
					p->isRed_ = false;
					u->isRed_ = false;
					g->isRed_ = true;
					newNode = g;
				}
				else
				{
					if (newNode->isRightChild())
					{
						newNode = p;
						rotateLeft(newNode);
					}
					newNode->getParent()->isRed_ = false;
					newNode->getParent()->getParent()->isRed_ = true;
					rotateRight(newNode->getParent()->getParent());
				}
			}
			else
			{
				Node* u = g->getLeftChild();
				if (u && u->isRed())
				{
					p->isRed_ = false;
					u->isRed_ = false;
					g->isRed_ = true;
					newNode = g;
				}
				else
				{
					if (newNode->isLeftChild())
					{
						newNode = p;
						rotateRight(newNode);
					}
					newNode->getParent()->isRed_ = false;
					newNode->getParent()->getParent()->isRed_ = true;
					rotateLeft(newNode->getParent()->getParent());
				}
			}
		}
		root->isRed_ = false;
		return true;
	}

	//! The node holding keyToFind, or null.
	Node* find(const KeyType& keyToFind) const
	{
		Node* pNode = root;
		while (pNode)
		{
			if (keyToFind == pNode->key)
				return pNode;
			if (keyToFind < pNode->key)
				pNode = pNode->leftChild;
			else
				pNode = pNode->rightChild;
		}
		return nullptr;
	}

	//! Takes a node of this map out and releases it. The node is first rotated
	//! down its right spine; nothing is recoloured.
	void remove(Node* p)
	{
		while (p->getRightChild())
			rotateLeft(p);

		Node* left = p->getLeftChild();
		if (p->isLeftChild())
			p->getParent()->setLeftChild(left);
		else if (p->isRightChild())
			p->getParent()->setRightChild(left);
		else
			setRoot(left);

		delete p;
		--size_;
	}

	//! Removes the key's node; nothing happens when the key is absent.
	void remove(const KeyType& k)
	{
		if (Node* p = find(k))
			remove(p);
	}

	//! Releases every node, children before their parent.
	void clear()
	{
		ParentLastIterator i(root);
		while (!i.atEnd())
		{
			Node* p = i.getNode();
			++i;
			delete p;
		}
		root = nullptr;
		size_ = 0;
	}

	AccessClass operator[](const KeyType& k) { return AccessClass(*this, k); }

	Node* getRoot() const { return root; }
	u32 size() const { return size_; }
	bool empty() const { return root == nullptr; }

	Iterator getIterator() const { return Iterator(root); }
	ParentLastIterator getParentLastIterator() const { return ParentLastIterator(root); }
	ParentFirstIterator getParentFirstIterator() const { return ParentFirstIterator(root); }

private:
	void setRoot(Node* newRoot)
	{
		root = newRoot;
		if (root)
		{
			root->parent = nullptr;
			root->isRed_ = false;
		}
	}

	// Attaches newNode as a leaf below the node where its key belongs; false
	// when the key is already present.
	bool insertNode(Node* newNode)
	{
		if (!root)
		{
			setRoot(newNode);
			size_ = 1;
			return true;
		}
		Node* pNode = root;
		const KeyType& keyNew = newNode->key;
		for (;;)
		{
			if (keyNew == pNode->key)
				return false;
			if (keyNew < pNode->key)
			{
				if (!pNode->leftChild)
				{
					pNode->setLeftChild(newNode);
					break;
				}
				pNode = pNode->leftChild;
			}
			else
			{
				if (!pNode->rightChild)
				{
					pNode->setRightChild(newNode);
					break;
				}
				pNode = pNode->rightChild;
			}
		}
		++size_;
		return true;
	}

	void rotateLeft(Node* p)
	{
		Node* right = p->rightChild;
		p->setRightChild(right->leftChild);
		if (p->isLeftChild())
			p->parent->setLeftChild(right);
		else if (p->isRightChild())
			p->parent->setRightChild(right);
		else
			setRoot(right);
		right->setLeftChild(p);
	}

	void rotateRight(Node* p)
	{
		Node* left = p->leftChild;
		p->setLeftChild(left->rightChild);
		if (p->isLeftChild())
			p->parent->setLeftChild(left);
		else if (p->isRightChild())
			p->parent->setRightChild(left);
		else
			setRoot(left);
		left->setRightChild(p);
	}

	Node* root;
	u32 size_;
};

} // namespace core
} // namespace ruv

#endif
