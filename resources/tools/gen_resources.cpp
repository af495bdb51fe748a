// Placeholder until the ball strips and splash generator lands.
int main() { return 0; }
