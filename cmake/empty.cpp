// Placeholder so a folder without sources still forms a library.
namespace vz_empty_unit {}
