#pragma once
// COM for the calling thread as long as the object lives, in a
// single-threaded apartment: the shell's open call, OleLoadPicture and the
// accessible objects' marshalling need one.
#include <objbase.h>

class ComApartment {
 public:
  ComApartment() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  // Only a successful initialisation (S_FALSE too: the thread was in the
  // apartment already) is balanced by an uninitialisation; a thread already
  // in a multithreaded apartment (RPC_E_CHANGED_MODE) keeps that one, which
  // serves as well.
  ~ComApartment() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT result_;
};
