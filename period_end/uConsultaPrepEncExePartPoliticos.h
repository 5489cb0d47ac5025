#pragma once
// TfrConsultaPrepEncExePartPoliticos: the list of the political-parties
// closing preparations, the search screen of their code edit. Opened by a
// code edit whose master is an online-plan edit, it lists that plan's
// preparations only. The kind shows as its text ("Anual", "1º trimestre"
// ...); choosing a row also sets the kind ("Encerramento:") of the
// preparation screen the edit belongs to, so that the code chosen is looked
// up under its own kind.

#include "platform/db/TDAOFactory.h"
#include "platform/ui/TfrConsulta_Padrao_QZM.h"

namespace zorv {

class TfrConsultaPrepEncExePartPoliticos : public TfrConsulta_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrConsultaPrepEncExePartPoliticos(QWidget *parent = nullptr);
    ~TfrConsultaPrepEncExePartPoliticos() override;

    QString NomePermissao() const override { return QStringLiteral("TfrPreEncExePartidoPolitico"); }

protected:
    TDAOFactory *SetDAOFactory() override;
    void FormCreate() override;
    void RetornaCodigo(const QString &codigo) override;
    void grGridMostraDado(const TCampoGrid &campo, bool focado, const QRect &rect, TCanvasGrid &canvas,
                          const TColunaGrid &coluna, QString &texto) override;
};

void uConsultaPrepEncExePartPoliticos_Initialization();
void uConsultaPrepEncExePartPoliticos_Finalization();

} // namespace zorv
