#pragma once
// TEdit_String_Complemento_ZorvantA: the one-line edit of an entry's
// complement. The complement is printed in lines of TamanhoLinha()
// characters (35 by default) and holds at most 200; what is typed beyond
// the most is cut as it is typed.

#include "platform/ui/EditsPadrao.h"

namespace zorv {

class TEdit_String_Complemento_ZorvantA : public TEdit_String_Padrao {
    Q_OBJECT
public:
    explicit TEdit_String_Complemento_ZorvantA(QWidget *parent = nullptr);

    int TamanhoLinha() const { return m_tamanhoLinha; }
    void SetTamanhoLinha(int n) { m_tamanhoLinha = n > 0 ? n : 35; }
    // The complement cut into its printed lines.
    QStringList Linhas() const;

private:
    int m_tamanhoLinha = 35;
};

} // namespace zorv
