#include "run/Vocabulary.hpp"
