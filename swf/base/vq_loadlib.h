#ifndef VQSWF_BASE_LOADLIB_H_INCLUDED
#define VQSWF_BASE_LOADLIB_H_INCLUDED

namespace vqswf
{

//! Plug-in libraries are never loaded: the loader only says so, and finds no
//! function in them.
class vq_loadlib
{
public:
	explicit vq_loadlib(const char* name);
	void* get_function(const char* name);

private:
	void* m_handle = nullptr;
};

} // namespace vqswf

#endif
