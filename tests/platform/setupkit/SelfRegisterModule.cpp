// A library with a self-registration entry, for the toolkit's registration call.
extern "C" long DllRegisterServer() {
    return KV_REGISTER_RESULT;
}
