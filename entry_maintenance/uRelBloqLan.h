#pragma once
// TfrRelBloqLan ("Relatório de bloqueios no sistema"): the period locks of
// a company (or of all of them; empty or 0) that touch a period (either
// date may be empty), of a system and a screen, one line per lock and
// screen, optionally with the users and groups each lock holds back. The
// lock manager builds the rows; the screen gathers the options.

#include "platform/report/TfrRelatorio_Empresa_Padrao_QZM.h"

class QCheckBox;
class QLabel;

namespace zorv {

class TBloqLanMGR;
class TComboBox_Loockup_Padrao_QZM;
class TEdit_Date_Padrao_QZM;

class TfrRelBloqLan : public TfrRelatorio_Empresa_Padrao_QZM {
    Q_OBJECT
public:
    explicit TfrRelBloqLan(QWidget *parent = nullptr);
    ~TfrRelBloqLan() override;

    void spPreviaImpressaoClick(QObject *sender) override;
    void edCODEMPExit() override;
    // Reloads the screens of the chosen system.
    void cbSistemaSelect();

    QString getTituloRelatorio() override;
    QString fNameFormRel() override { return QStringLiteral("frRelBloqLan"); }
    ReportDefinition GetDefinicaoRelatorio() override;

    TBloqLanMGR *GetBloqLanMGR() const { return FBloqLanMGR; }

    QLabel *lbDatIni = nullptr;
    TEdit_Date_Padrao_QZM *edDatIni = nullptr;
    QLabel *lbDatFin = nullptr;
    TEdit_Date_Padrao_QZM *edDatFin = nullptr;
    QLabel *lbSistema = nullptr;
    TComboBox_Loockup_Padrao_QZM *cbSistema = nullptr;
    QLabel *lbTela = nullptr;
    TComboBox_Loockup_Padrao_QZM *cbTela = nullptr;
    QCheckBox *ckGrupoUsuario = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;

private:
    void montaPainelFiltros();
    void escondeBotoesBase();

    TBloqLanMGR *FBloqLanMGR = nullptr;
};

void uRelBloqLan_Initialization();
void uRelBloqLan_Finalization();

} // namespace zorv
