#ifndef VIDO_GRAPHICS_CVIDO_RESOURCE_MANAGER_H_INCLUDED
#define VIDO_GRAPHICS_CVIDO_RESOURCE_MANAGER_H_INCLUDED

// Up to two registered resource packs, looked up by resource name; a name that
// no pack holds is read as a plain file.

namespace vido
{

class CVidoResFile;
class CVidoMemoryStream;
struct VidoResRecord;

class CVidoResourceManager
{
public:
	CVidoResourceManager();
	virtual ~CVidoResourceManager() {}

	//! Registers a pack (not owned) in the first free slot; nothing when both are taken.
	void AddResFile(CVidoResFile* pack);
	void RemoveResFile(CVidoResFile* pack);
	//! The record of the name in slot 0, else slot 1, with its pack and unpacked
	//! size; record null when neither holds it.
	void FindRecord(const char* name, VidoResRecord** record, CVidoResFile** pack, int& size);
	//! A new stream (owned by the caller) holding the whole resource, or null
	//! when neither a pack nor a file has it.
	CVidoMemoryStream* GetResourceAsStream(const char* name);

private:
	CVidoResFile* m_slots[2];
};

} // namespace vido

//! The resource manager of the community UI's root; null while there is none.
vido::CVidoResourceManager* GetResourceManager();

#endif
